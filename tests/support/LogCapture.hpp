#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "core/Logging.hpp"

namespace dz::test {

// While it lives, the named logger writes at every level into this capture
// only, one "[level] message" line per record.
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName)
        : logger(dz::log::initializeLogger(loggerName)), savedSinks(logger->sinks()), savedLevel(logger->level()),
          sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream))
    {
        sink->set_pattern("[%l] %v");
        logger->sinks() = {sink};
        logger->set_level(spdlog::level::trace);
    }

    ~LogCapture()
    {
        logger->sinks() = savedSinks;
        logger->set_level(savedLevel);
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream input(stream.str());
        for (std::string line; std::getline(input, line);) {
            result.push_back(line);
        }
        return result;
    }

    // Lines at one level ("error", "debug", ...), without the level mark.
    std::vector<std::string> at(const std::string& level) const
    {
        std::vector<std::string> result;
        const auto mark = "[" + level + "] ";
        for (const auto& line : lines()) {
            if (line.rfind(mark, 0) == 0) {
                result.push_back(line.substr(mark.size()));
            }
        }
        return result;
    }

    void clear() { stream.str(""); }

    std::string text() const { return stream.str(); }
    bool contains(const std::string& line) const { return stream.str().find(line) != std::string::npos; }

private:
    std::shared_ptr<spdlog::logger> logger;
    std::vector<spdlog::sink_ptr> savedSinks;
    spdlog::level::level_enum savedLevel;
    std::ostringstream stream;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
};

} // namespace dz::test
