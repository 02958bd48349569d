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

// Sends what SFML reports (a picture or a sound that cannot be read, a
// graphics context that fails) to the logger "SFML" as warnings, one record
// a line. SFML has one error stream for every thread; the loading helpers
// report into it at once, which corrupts its own buffer. Call before any
// thread can load; later calls change nothing.
void routeSfmlErrors();

} // namespace dz::log
