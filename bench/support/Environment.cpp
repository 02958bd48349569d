/*
 * Puts a bench process into a known state and reads what the kernel has charged to it. The memory
 * figures go through one lookup in /proc/self/status and the CPU times through one clock reader,
 * while fault and switch counts come straight from getrusage. These readings are running totals or
 * current values, so the cost of a stretch of work is the difference between two calls.
 */
#include "support/Environment.hpp"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

#include <boost/filesystem/operations.hpp>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "app/Startup.hpp"
#include "settings/Settings.hpp"

namespace dz::bench {

namespace {

long statusField(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The key must start the line and carry its colon, since the number is parsed right after
        // it: "VmRSS:   2048 kB" gives 2048.
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(key.size()));
            long value = 0;
            fields >> value;
            return value;
        }
    }
    return 0;
}

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

std::string resourceFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("DZ_BENCH_RESOURCES"); folder != nullptr && *folder != '\0') {
        return folder;
    }
    return DZ_RESOURCE_DIR;
}

void quietLogging()
{
    // The game's root logger is "dz"; every named logger is a copy of it.
    if (!spdlog::get("dz")) {
        spdlog::register_logger(std::make_shared<spdlog::logger>("dz", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }
    // Runs after the registration, so the level reaches the new logger as well.
    spdlog::set_level(spdlog::level::info);
}

std::shared_ptr<qor::Settings> defaultSettings()
{
    auto settings = registerSettings();
    settings->set("video.fullscreen", "false");
    return settings;
}

long residentKiB()
{
    return statusField("VmRSS:");
}

long peakResidentKiB()
{
    return statusField("VmHWM:");
}

double threadCpuSeconds()
{
    return seconds(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuSeconds()
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

long threadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

ContextSwitches threadContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

TempFolder::TempFolder()
{
    root = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("dz-bench-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(root);
}

TempFolder::~TempFolder()
{
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    boost::system::error_code error;
    boost::filesystem::remove_all(root, error);
}

} // namespace dz::bench
