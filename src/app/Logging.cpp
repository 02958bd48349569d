/*
 * Keeps one root logger in spdlog's registry and derives the named loggers from it. A logger made
 * by initializeLogger clones the root's level and sinks at that moment, so level changes and extra
 * sinks must be set on the root before other loggers are asked for.
 */
#include "app/Logging.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace {

constexpr const char* RootName = "dz";
// 5 * 1024 * 1024 is 5,242,880 bytes per file; with three rotated files beside the current one,
// the logs stay near 20 MiB.
constexpr std::size_t MaxLogFileSize = 5 * 1024 * 1024;
constexpr std::size_t MaxLogFiles = 3;

dz::log::Logger createRoot()
{
    return spdlog::stdout_color_mt(RootName, spdlog::color_mode::automatic);
}

} // namespace

void initLogging(const std::string& logfile)
{
    auto root = spdlog::get(RootName);
    if (!root) {
        root = createRoot();
    }
    spdlog::set_level(spdlog::level::info);
    if (logfile.empty()) {
        return;
    }
    // The last argument, false, appends to an existing file instead of rotating it at each start.
    auto fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logfile, MaxLogFileSize, MaxLogFiles, false);
    root->sinks().push_back(fileSink);
}

namespace dz::log {

Logger rootLogger()
{
    if (auto root = spdlog::get(RootName)) {
        return root;
    }
    auto root = createRoot();
    // When logging was never set up, the root is created silent, so code that logs without
    // initLogging prints nothing.
    spdlog::set_level(spdlog::level::off);
    return root;
}

Logger initializeLogger(const std::string& name)
{
    auto root = rootLogger();
    if (auto existing = spdlog::get(name)) {
        return existing;
    }
    auto copy = root->clone(name);
    // Another thread may have registered the same name in between; the
    // registry then refuses ours and we hand out the one it holds.
    try {
        spdlog::register_logger(copy);
    } catch (const spdlog::spdlog_ex&) {
        if (auto existing = spdlog::get(name)) {
            return existing;
        }
        throw;
    }
    return copy;
}

} // namespace dz::log
