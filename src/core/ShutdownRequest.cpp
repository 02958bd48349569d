/*
 * Turns SIGINT and SIGTERM into one atomic number that event loops poll, with zero meaning no
 * request. The constructor and destructor swap the handlers in and out, the static methods read or
 * write the number, and waitEvent is the polling loop for code that waits.
 */
#include "core/ShutdownRequest.hpp"

#include <atomic>

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>

#include "core/Gamepad.hpp"

namespace dz {

namespace {

// Written by the signal handler, so it must be lock-free.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// How often a waiting event loop looks for events and for a request; the
// same pace as sf::Window::waitEvent.
constexpr int WaitStepMilliseconds = 10;

void markShutdown(int signal)
{
    // Only async-signal-safe calls here.
    if (pendingSignal.exchange(signal) != 0) {
        // With SIGINT as 2, the first exchange answers 0 and leaves 2; the next answers 2 and
        // lands here. The signal is blocked while its handler runs, so the raise acts once this
        // returns.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

struct sigaction install(int signal)
{
    struct sigaction action {};
    action.sa_handler = markShutdown;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous {};
    sigaction(signal, &action, &previous);
    return previous;
}

} // namespace

ShutdownRequest::ShutdownRequest()
{
    // Cleared before the handlers go in, so a signal arriving right after them is kept.
    clear();
    previousInterrupt = install(SIGINT);
    previousTerminate = install(SIGTERM);
}

ShutdownRequest::~ShutdownRequest()
{
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    clear();
}

bool ShutdownRequest::requested()
{
    return pendingSignal.load() != 0;
}

int ShutdownRequest::signalNumber()
{
    return pendingSignal.load();
}

void ShutdownRequest::request(int signal)
{
    pendingSignal.store(signal);
}

void ShutdownRequest::clear()
{
    pendingSignal.store(0);
}

bool ShutdownRequest::waitEvent(sf::Window& window, sf::Event& event)
{
    while (window.isOpen()) {
        // Looked at before the events, so a steady stream of them cannot hold off the shutdown.
        if (requested()) {
            window.close();
            return false;
        }
        if (window.pollEvent(event) || Gamepad::nextEvent(event)) {
            return true;
        }
        sf::sleep(sf::milliseconds(WaitStepMilliseconds));
    }
    return false;
}

} // namespace dz
