/*
 * Writes each figure as one tab-separated line, to standard output with a RESULT prefix and, if a
 * path was given, to a file without it. Both kinds of figure pass through write(), which flushes
 * each line.
 */
#include "support/Results.hpp"

#include <cstring>
#include <iostream>

#include <fmt/format.h>

namespace dz::bench {

Results::Results(const std::string& path)
{
    if (!path.empty()) {
        file.open(path, std::ios::app);
    }
}

void Results::add(const std::string& figure, const std::string& unit, double ours, double baseline,
    const std::string& goal, const std::string& note)
{
    write(fmt::format("{}\t{}\t{:.6g}\t{:.6g}\t{}\t{}", figure, unit, ours, baseline, goal, note));
}

void Results::addPlain(
    const std::string& figure, const std::string& unit, double value, const std::string& goal, const std::string& note)
{
    // The two adjacent tabs leave the baseline column empty, so goal and note stay in the same
    // columns as in add().
    write(fmt::format("{}\t{}\t{:.6g}\t\t{}\t{}", figure, unit, value, goal, note));
}

void Results::write(const std::string& line)
{
    std::cout << "RESULT\t" << line << '\n' << std::flush;
    if (file.is_open()) {
        file << line << '\n' << std::flush;
    }
}

std::string resultsPath(int argc, char** argv)
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "--results") == 0) {
            return argv[index + 1];
        }
    }
    return {};
}

} // namespace dz::bench
