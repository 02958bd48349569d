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

// How many runs the run log keeps: this one and the two before it.
constexpr int KeptRuns = 3;

// The run log's file of the run `age` runs ago in `folder` (0: the current
// one, "dabbo-zarvello.log"; 1: "dabbo-zarvello.1.log", ...).
std::string runLogFile(const std::string& folder, int age);

// Moves the run logs in `folder` one run older, dropping the oldest, so at
// most KeptRuns - 1 are left and the current run's name is free.
void rotateRunLogs(const std::string& folder);

// Gives the root logger one more file sink: the log of this run in `folder`
// (created when missing, and the folders above it only when `makeParents`),
// after rotating the older runs. Loggers copied from the root afterwards
// write there too. Returns the file's path; throws std::runtime_error naming
// the folder and the reason when it cannot.
std::string addRunLog(const std::string& folder, bool makeParents = true);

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
