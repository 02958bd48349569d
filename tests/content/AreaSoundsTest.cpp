// The ten areas' tunes measured: each one loads, is long enough to loop
// without wearing thin, sits at a sensible level without clipping, joins its
// end to its start without a click, and differs from the others in rhythm.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

namespace {

// The tune music/zarvello.wav is not listed here; it joins only in the rhythm comparison.
const std::vector<std::string> AreaTunes{"music/home.wav", "music/hospital.wav", "music/courthouse.wav",
    "music/police.wav", "music/firestation.wav", "music/restaurant.wav", "music/camp.wav", "music/airport.wav",
    "music/desert.wav", "music/africa.wav"};

// A failed load is recorded without stopping the test, so the level test asserts that there are
// samples before it measures.
sf::SoundBuffer load(const std::string& name)
{
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/" + name)) << name;
    return buffer;
}

// Loudness in 50 ms blocks: the tune's rhythm.
std::vector<double> envelope(const sf::SoundBuffer& buffer)
{
    // A twentieth of a second: at 44100 samples per second a mono block has 2205 samples.
    const std::size_t block = buffer.getSampleRate() / 20;
    std::vector<double> levels;
    // A rest shorter than a block is dropped: 5000 samples in blocks of 2205 give two levels, and
    // the last 590 samples are ignored.
    for (std::size_t i = 0; i + block <= buffer.getSampleCount(); i += block) {
        double sum = 0.0;
        for (std::size_t j = i; j < i + block; ++j) {
            const double v = buffer.getSamples()[j] / 32768.0;
            sum += v * v;
        }
        levels.push_back(std::sqrt(sum / static_cast<double>(block)));
    }
    return levels;
}

// Pearson correlation of two envelopes. Subtracting the means and dividing by the spread removes
// overall loudness, so the same tune played twice as loud still scores 1. For {1, 2, 3} and {2, 4,
// 6} the means are 2 and 4, ab is 4, aa is 2 and bb is 8, which gives 4 / sqrt(16) = 1.
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    // Tunes of different length are compared over the length of the shorter one, from the start.
    const std::size_t n = std::min(a.size(), b.size());
    double ma = 0.0;
    double mb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(AreaSounds, EveryAreaTuneLoopsCleanlyAtAGoodLevel)
{
    for (const auto& name : AreaTunes) {
        SCOPED_TRACE(name);
        const auto buffer = load(name);
        ASSERT_GT(buffer.getSampleCount(), 0u);
        EXPECT_EQ(buffer.getChannelCount(), 1u);
        const double seconds = buffer.getDuration().asSeconds();
        double peak = 0.0;
        double sum = 0.0;
        const sf::Int16* data = buffer.getSamples();
        const std::size_t n = buffer.getSampleCount();
        std::vector<int> steps;
        steps.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double v = data[i] / 32768.0;
            peak = std::max(peak, std::abs(v));
            sum += v * v;
            if (i > 0) {
                // The samples are promoted to int before the subtraction, so even the widest jump,
                // 65535, does not overflow.
                steps.push_back(std::abs(data[i] - data[i - 1]));
            }
        }
        const double rms = std::sqrt(sum / static_cast<double>(n));
        std::cout << "[sound] " << name << ": " << seconds << " s, peak " << peak << ", rms " << rms << "\n";
        EXPECT_GE(seconds, 10.0);
        EXPECT_LE(seconds, 40.0);
        EXPECT_GT(peak, 0.3);
        EXPECT_LT(peak, 0.95);
        EXPECT_GT(rms, 0.03);
        // The jump from the last sample to the first is an ordinary step.
        std::sort(steps.begin(), steps.end());
        // After sorting, this index is the 99th percentile: of 1000 steps it picks index 990, so
        // about one step in a hundred is larger. Comparing with the tune's own steps lets a lively
        // tune have a bigger seam than a quiet one.
        EXPECT_LE(std::abs(data[0] - data[n - 1]), steps[steps.size() * 99 / 100]);
    }
}

TEST(AreaSounds, NoTwoAreasShareATune)
{
    std::vector<std::vector<double>> rhythms;
    for (const auto& name : AreaTunes) {
        rhythms.push_back(envelope(load(name)));
    }
    rhythms.push_back(envelope(load("music/zarvello.wav")));
    for (std::size_t a = 0; a < rhythms.size(); ++a) {
        // Starting at a + 1 takes each pair once and never a tune with itself: 11 tunes make 55
        // pairs.
        for (std::size_t b = a + 1; b < rhythms.size(); ++b) {
            const auto first = a < AreaTunes.size() ? AreaTunes[a] : "music/zarvello.wav";
            const auto second = b < AreaTunes.size() ? AreaTunes[b] : "music/zarvello.wav";
            SCOPED_TRACE(first + " and " + second);
            EXPECT_LT(correlation(rhythms[a], rhythms[b]), 0.9);
        }
    }
}

} // namespace
