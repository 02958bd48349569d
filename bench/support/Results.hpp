#pragma once

#include <fstream>
#include <string>

namespace dz::bench {

// One line per measured figure, tab-separated, appended to the file the
// bench command collects: figure, unit, ours, baseline (empty when the
// figure has none), goal, note. Repeated runs append the same figure again;
// the report takes the median and shows the spread.
class Results {
public:
    // Without a path the lines only go to standard output.
    explicit Results(const std::string& path);

    void add(const std::string& figure, const std::string& unit, double ours, double baseline,
        const std::string& goal = "", const std::string& note = "");
    // A figure without a baseline (memory, counts).
    void addPlain(const std::string& figure, const std::string& unit, double value, const std::string& goal = "",
        const std::string& note = "");

private:
    void write(const std::string& line);

    std::ofstream file;
};

// The value of "--results PATH" among the arguments, or empty.
std::string resultsPath(int argc, char** argv);

} // namespace dz::bench
