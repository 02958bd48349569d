#pragma once

#include <memory>
#include <string>

#include <boost/filesystem/path.hpp>

namespace qor {
class Settings;
}

namespace dz::bench {

// The assembled resource folder of the build (build/Resources), or the one
// named by DZ_BENCH_RESOURCES.
std::string resourceFolder();

// The game's loggers at the game's default level (info), writing nowhere:
// every log call costs what it costs in the game, but the bench output stays
// readable.
void quietLogging();

// The game's settings with their defaults, read from and written to nowhere
// but a temp folder.
std::shared_ptr<qor::Settings> defaultSettings();

// Resident memory of this process from /proc/self/status, in KiB: the
// current set (VmRSS) and its peak so far (VmHWM). 0 when unreadable.
long residentKiB();
long peakResidentKiB();

// Thread CPU time of the calling thread and process CPU time, in seconds.
double threadCpuSeconds();
double processCpuSeconds();

// Minor page faults of the calling thread so far: pages the kernel handed
// out on first touch.
long threadMinorFaults();

// Context switches of the calling thread so far: voluntary ones (it waited
// for a lock, a file, the display) and involuntary ones (the scheduler gave
// its core to another thread).
struct ContextSwitches {
    long waited = 0;
    long preempted = 0;
};
ContextSwitches threadContextSwitches();

// A fresh folder under the system's temp folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const boost::filesystem::path& path() const { return root; }

private:
    boost::filesystem::path root;
};

} // namespace dz::bench
