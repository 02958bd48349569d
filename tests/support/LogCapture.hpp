#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

#include "app/Logging.hpp"

namespace dz::test {

// Collects the lines a named logger writes while the object lives, as
// "[level] message" lines, with the logger's level lowered to trace.
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName)
        : logger(log::initializeLogger(loggerName))
        , sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream))
        , previousLevel(logger->level())
    {
        sink->set_pattern("[%l] %v");
        logger->sinks().push_back(sink);
        logger->set_level(spdlog::level::trace);
    }

    ~LogCapture()
    {
        auto& sinks = logger->sinks();
        for (auto entry = sinks.begin(); entry != sinks.end(); ++entry) {
            if (*entry == sink) {
                sinks.erase(entry);
                break;
            }
        }
        logger->set_level(previousLevel);
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream.str(); }
    bool contains(const std::string& line) const { return stream.str().find(line) != std::string::npos; }

private:
    std::ostringstream stream;
    log::Logger logger;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    spdlog::level::level_enum previousLevel;
};

} // namespace dz::test
