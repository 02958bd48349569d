#pragma once

#include <vector>

namespace dz::bench {

// The summary of many timings of one thing, in the unit they were taken in.
struct Stats {
    double median = 0.0;
    double p99 = 0.0;
    double mean = 0.0;
    double min = 0.0;
    double max = 0.0;
    std::size_t count = 0;
};

// Nearest-rank percentiles: the value below which `share` of the samples lie.
Stats summarize(std::vector<double> samples);

} // namespace dz::bench
