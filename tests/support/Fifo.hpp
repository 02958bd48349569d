#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace dz::test {

// Makes a FIFO at `path` (false when it cannot). Opening a FIFO to read
// blocks until someone opens it to write, so code that wrongly opens it
// would hang the test. A watcher thread therefore lets any such reader go:
// after `grace` it opens the FIFO to write and closes it again, every few
// milliseconds, which gives the reader an empty file. The test then fails on
// what the reader made of it instead of hanging. The watcher ends once the
// FIFO is gone (the test's temp folder removed).
inline bool makeFifo(const std::string& path, std::chrono::milliseconds grace = std::chrono::seconds(5))
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        return false;
    }
    std::thread([path, grace] {
        const auto start = std::chrono::steady_clock::now();
        struct stat info {};
        while (::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
            if (std::chrono::steady_clock::now() - start >= grace) {
                // Succeeds only when a reader waits on the other end.
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    ::close(writer);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    return true;
}

} // namespace dz::test
