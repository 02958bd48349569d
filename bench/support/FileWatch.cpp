/*
 * Counts file opens through one non-blocking inotify descriptor. The constructor registers the
 * folder tree and remembers which path each watch handle stands for; collect() drains the queued
 * events and uses that map to rebuild full paths.
 */
#include "support/FileWatch.hpp"

#include <cerrno>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

namespace dz::bench {

FileWatch::FileWatch(const std::string& folder)
    : descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor < 0) {
        throw std::runtime_error("inotify is not available");
    }
    const auto watch = [this](const boost::filesystem::path& path) {
        const int handle = inotify_add_watch(descriptor, path.c_str(), IN_OPEN);
        if (handle >= 0) {
            folders[handle] = path.string();
        }
    };
    // An inotify watch covers only a folder's direct entries, so every subfolder found needs its
    // own.
    watch(folder);
    for (boost::filesystem::recursive_directory_iterator entry(folder), end; entry != end; ++entry) {
        if (boost::filesystem::is_directory(entry->status())) {
            watch(entry->path());
        }
    }
}

FileWatch::~FileWatch()
{
    close(descriptor);
}

std::map<std::string, int> FileWatch::collect()
{
    std::map<std::string, int> opened;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = read(descriptor, buffer, sizeof buffer);
        // An empty queue makes the read fail at once instead of waiting, which ends the loop.
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & IN_ISDIR) == 0 && event->len > 0) {
                ++opened[folders[event->wd] + "/" + event->name];
            }
            // Records vary in length: a 16-byte header with a 16-byte padded name puts the next
            // one at offset 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

} // namespace dz::bench
