#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "core/Logging.hpp"

namespace dz::test {

// While it lives, the named logger writes at every level into this capture
// only, one "[level] message" line per record. A capture made while others
// of the same logger live writes beside them, so each still sees every line.
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName)
        : logger(dz::log::initializeLogger(loggerName)), savedSinks(logger->sinks()), savedLevel(logger->level()),
          sink(std::make_shared<Sink>())
    {
        sink->set_pattern("[%l] %v");
        liveSinks().insert(sink.get());
        if (onlyCaptures(savedSinks)) {
            logger->sinks().push_back(sink);
        } else {
            logger->sinks() = {sink};
        }
        logger->set_level(spdlog::level::trace);
    }

    ~LogCapture()
    {
        logger->sinks() = savedSinks;
        logger->set_level(savedLevel);
        liveSinks().erase(sink.get());
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream input(sink->text());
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

    void clear() { sink->clear(); }

    std::string text() const { return sink->text(); }
    bool contains(const std::string& line) const { return text().find(line) != std::string::npos; }

private:
    // Keeps what is logged and hands out copies under its own lock: tests
    // read while the loading worker and its helpers are still logging.
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::string text() const
        {
            const std::lock_guard lock(textMutex);
            return written;
        }
        void clear()
        {
            const std::lock_guard lock(textMutex);
            written.clear();
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            spdlog::memory_buf_t formatted;
            formatter_->format(message, formatted);
            const std::lock_guard lock(textMutex);
            written.append(formatted.data(), formatted.size());
        }
        void flush_() override {}

    private:
        mutable std::mutex textMutex;
        std::string written;
    };

    // The sinks of the captures alive now.
    static std::set<const spdlog::sinks::sink*>& liveSinks()
    {
        static std::set<const spdlog::sinks::sink*> sinks;
        return sinks;
    }

    static bool onlyCaptures(const std::vector<spdlog::sink_ptr>& sinks)
    {
        return !sinks.empty() && std::all_of(sinks.begin(), sinks.end(), [](const spdlog::sink_ptr& each) {
            return liveSinks().count(each.get()) > 0;
        });
    }

    std::shared_ptr<spdlog::logger> logger;
    std::vector<spdlog::sink_ptr> savedSinks;
    spdlog::level::level_enum savedLevel;
    std::shared_ptr<Sink> sink;
};

} // namespace dz::test
