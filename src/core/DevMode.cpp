/*
 * Keeps a process-wide on/off flag and a list of error texts. Errors logged by the scripts' logger
 * pass through the sink into report(), and takeReports() empties the list. The flag is atomic and
 * the list has its own mutex; texts are collected whether the flag is on or off.
 */
#include "core/DevMode.hpp"

#include <atomic>
#include <mutex>
#include <utility>

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

namespace dz {

namespace {

std::atomic<bool> on{false};
std::mutex reportsMutex;
std::vector<std::string> reports;

class ScriptErrorSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        if (message.level >= spdlog::level::err && message.logger_name == "Lua") {
            DevMode::report(std::string(message.payload.begin(), message.payload.end()));
        }
    }
    void flush_() override {}
};

} // namespace

bool DevMode::enabled()
{
    return on.load();
}

void DevMode::enable(bool value)
{
    on.store(value);
}

DevMode::Scope::Scope(bool value) : saved(on.exchange(value)) {}

DevMode::Scope::~Scope()
{
    on.store(saved);
}

void DevMode::report(std::string text)
{
    const std::lock_guard lock(reportsMutex);
    reports.push_back(std::move(text));
}

std::vector<std::string> DevMode::takeReports()
{
    const std::lock_guard lock(reportsMutex);
    // Swaps in an empty list under the lock, so each text is handed out once.
    return std::exchange(reports, {});
}

spdlog::sink_ptr DevMode::scriptErrorSink()
{
    return std::make_shared<ScriptErrorSink>();
}

} // namespace dz
