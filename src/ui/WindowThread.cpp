#include "ui/WindowThread.hpp"

#include <atomic>
#include <thread>

namespace dz {

namespace {

// Set while the program starts, which happens on its main thread.
std::atomic<std::thread::id> owner{std::this_thread::get_id()};

} // namespace

void WindowThread::claim()
{
    owner = std::this_thread::get_id();
}

bool WindowThread::isCurrent()
{
    return owner.load() == std::this_thread::get_id();
}

} // namespace dz
