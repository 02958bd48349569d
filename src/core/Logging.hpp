#pragma once

#include <memory>
#include <string>

#include <spdlog/logger.h>

// Sets up the root logger "dz": a coloured console sink and, when a path is
// given, a size-rotated log file. Call once at start-up before anything logs.
// Warnings and worse are written out at once, everything else within a
// second. A log file that cannot be opened throws std::runtime_error
// "could not open log file '{path}': {reason}".
void initLogging(const std::string& logfile);

namespace dz::log {

using Logger = std::shared_ptr<spdlog::logger>;

// The root logger. When start-up has not created it yet, it is created silent
// (global level "off"), so code that logs without logging set up prints nothing.
Logger rootLogger();

// The logger called `name`: a copy of the root (same sinks, level and layout)
// made on first request and kept in the registry for the rest of the process.
Logger initializeLogger(const std::string& name);

} // namespace dz::log
