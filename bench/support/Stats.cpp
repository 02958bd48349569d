/*
 * Reduces a list of samples to a few summary figures, taking percentiles from a sorted copy.
 */
#include "support/Stats.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dz::bench {

namespace {

double percentile(const std::vector<double>& sorted, double share)
{
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    // Ranks count from 1: five samples at 0.5 give ceil(2.5) = 3, index 2. The clamp needs at
    // least one sample, which summarize() ensures.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

Stats summarize(std::vector<double> samples)
{
    Stats stats;
    if (samples.empty()) {
        return stats;
    }
    std::sort(samples.begin(), samples.end());
    stats.count = samples.size();
    stats.median = percentile(samples, 0.5);
    stats.p99 = percentile(samples, 0.99);
    stats.min = samples.front();
    stats.max = samples.back();
    stats.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return stats;
}

} // namespace dz::bench
