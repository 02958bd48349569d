// Listening to the city by numbers: every street sound is measured for
// length, level and clicks, the horns told apart by pitch and rhythm, and the
// loops checked at their seam. The figures are printed so changes can be
// compared. Also: the whole resource folder stays a sensible size.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "GameCatalog.hpp"
#include "kit/Sequencer.hpp"
#include "music/CityMusic.hpp"

#include <SFML/Graphics/Image.hpp>

namespace {

// A failed load is reported but does not stop the test; the caller then gets an empty buffer.
sf::SoundBuffer load(const std::string& name)
{
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/" + name)) << name;
    return buffer;
}

// Scales 16-bit samples to fractions of full scale: -32768 becomes -1.0 and 16384 becomes 0.5. The
// levels in the tests below are given on this scale.
std::vector<double> samplesOf(const sf::SoundBuffer& buffer)
{
    std::vector<double> samples(buffer.getSampleCount());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = buffer.getSamples()[i] / 32768.0;
    }
    return samples;
}

// Apart from the length, all values are fractions of full scale. The first and last samples are
// kept without their sign, as only their distance from silence matters.
struct Measure {
    double seconds = 0.0;
    double peak = 0.0;
    double rms = 0.0;
    double mean = 0.0;
    double first = 0.0;
    double last = 0.0;
};

// Needs at least one sample, for the averages as well as for the first and last values.
Measure measure(const std::string& name, const sf::SoundBuffer& buffer)
{
    const auto s = samplesOf(buffer);
    Measure m;
    m.seconds = buffer.getDuration().asSeconds();
    double sum = 0.0;
    double total = 0.0;
    for (const double v : s) {
        m.peak = std::max(m.peak, std::abs(v));
        sum += v * v;
        total += v;
    }
    m.rms = std::sqrt(sum / static_cast<double>(s.size()));
    m.mean = total / static_cast<double>(s.size());
    m.first = std::abs(s.front());
    m.last = std::abs(s.back());
    // Levels are also printed in decibels relative to full scale, so a peak of 0.5 appears as
    // about -6 dBFS.
    std::cout << "[sound] " << name << ": " << m.seconds << " s, " << buffer.getSampleRate() << " Hz mono, peak "
              << 20.0 * std::log10(m.peak) << " dBFS (" << m.peak << "), rms " << 20.0 * std::log10(m.rms) << " dBFS\n";
    return m;
}

// The strongest partial around the loudest moment (a Hann-windowed discrete
// Fourier transform between 60 Hz and 4 kHz): enough to tell a high horn
// from a low one.
double dominantFrequency(const sf::SoundBuffer& buffer)
{
    const auto s = samplesOf(buffer);
    const double rate = buffer.getSampleRate();
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        loudest = std::abs(s[i]) > std::abs(s[loudest]) ? i : loudest;
    }
    const std::size_t window = 4096;
    // Centres the window on the loudest sample but keeps it inside the file: a peak at 10000
    // starts it at 7952, one near the beginning at 0. For a file shorter than the window the
    // unsigned subtraction wraps to a huge number, so the minimum takes the other value and the
    // inner loop stops at the end of the samples.
    const std::size_t begin = loudest > window / 2 ? std::min(loudest - window / 2, s.size() - window) : 0;
    double best = 0.0;
    double frequency = 0.0;
    // Steps by half the spacing of a 4096-point transform, about 5.4 Hz at a rate of 44100, so a
    // partial between two regular bins is still met closely.
    for (double f = 60.0; f <= 4000.0; f += rate / window / 2.0) {
        double re = 0.0;
        double im = 0.0;
        for (std::size_t i = 0; i < window && begin + i < s.size(); ++i) {
            // Fades the window to zero at both ends; a hard cut would spread energy into
            // neighbouring frequencies.
            const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * i / (window - 1));
            const double phase = 2.0 * 3.14159265358979 * f * i / rate;
            re += s[begin + i] * hann * std::cos(phase);
            im -= s[begin + i] * hann * std::sin(phase);
        }
        // The square root is left out, since only the order of the magnitudes counts. For silence
        // nothing exceeds zero and the result stays 0.
        const double magnitude = re * re + im * im;
        if (magnitude > best) {
            best = magnitude;
            frequency = f;
        }
    }
    return frequency;
}

// How many separate sounds a file holds: stretches louder than a quarter of
// its peak, split by at least 40 ms of quiet.
int burstsOf(const sf::SoundBuffer& buffer)
{
    const auto s = samplesOf(buffer);
    const std::size_t block = buffer.getSampleRate() / 200; // 5 ms
    double peak = 0.0;
    for (const double v : s) {
        peak = std::max(peak, std::abs(v));
    }
    int bursts = 0;
    // Starts as if a long quiet had gone before, so a sound at the very beginning counts as the
    // first burst.
    int quiet = 100;
    for (std::size_t i = 0; i + block <= s.size(); i += block) {
        double level = 0.0;
        for (std::size_t j = i; j < i + block; ++j) {
            level = std::max(level, std::abs(s[j]));
        }
        if (level > peak / 4) {
            // Eight quiet blocks of 5 ms make the 40 ms gap. A shorter dip resets the count
            // without starting a new burst.
            bursts += quiet >= 8 ? 1 : 0;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return bursts;
}

TEST(CitySounds, EffectsAreShortUnclippedAndClickFree)
{
    struct Case {
        std::string name;
        double shortest;
        double longest;
        double loudest;
    };
    // Shortest and longest are in seconds, loudest is the highest peak allowed.
    const std::vector<Case> cases{
        {"sounds/walking.wav", 0.05, 0.3, 0.6}, // soft: it plays on every step
        {"sounds/pickup.wav", 0.2, 1.0, 0.9},
        {"sounds/carhorn1.wav", 0.3, 1.5, 0.9},
        {"sounds/carhorn2.wav", 0.3, 1.5, 0.9},
        {"sounds/taxihorn.wav", 0.3, 1.5, 0.9},
        {"sounds/siren.wav", 0.5, 2.0, 0.9},
        {"sounds/bushorn.wav", 0.5, 2.0, 0.9},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto buffer = load(entry.name);
        ASSERT_GT(buffer.getSampleCount(), 0u);
        EXPECT_EQ(buffer.getChannelCount(), 1u);
        const auto m = measure(entry.name, buffer);
        EXPECT_GE(m.seconds, entry.shortest);
        EXPECT_LE(m.seconds, entry.longest);
        EXPECT_LE(m.peak, entry.loudest);
        // A lower limit as well, so a nearly silent file does not pass for an unclipped one.
        EXPECT_GT(m.peak, 0.2);
        // A mean away from zero would be a constant offset, heard as a click when the sound starts
        // or stops. For the same reason the first and last samples must lie within 0.01 of
        // silence, about 327 in 16-bit steps.
        EXPECT_LT(std::abs(m.mean), 0.01);
        EXPECT_LT(m.first, 0.01);
        EXPECT_LT(m.last, 0.01);
    }
}

TEST(CitySounds, TheTwoCarHornsSoundDifferent)
{
    const auto one = load("sounds/carhorn1.wav");
    const auto two = load("sounds/carhorn2.wav");
    const double pitchOne = dominantFrequency(one);
    const double pitchTwo = dominantFrequency(two);
    std::cout << "[sound] carhorn1 " << pitchOne << " Hz, " << burstsOf(one) << " honks; carhorn2 " << pitchTwo
              << " Hz, " << burstsOf(two) << " honks\n";
    EXPECT_EQ(burstsOf(one), 2);
    EXPECT_EQ(burstsOf(two), 1);
    // At least a semitone apart.
    EXPECT_GT(std::abs(std::log2(pitchOne / pitchTwo)), 1.0 / 12.0);
    // The pick-up chime is bright, the bus horn deep.
    EXPECT_GT(dominantFrequency(load("sounds/pickup.wav")), 600.0);
    EXPECT_LT(dominantFrequency(load("sounds/bushorn.wav")), 250.0);
}

// The jump from the last sample back to the first looks like any other step.
void expectSeamless(const std::string& name, const sf::SoundBuffer& buffer)
{
    const sf::Int16* data = buffer.getSamples();
    const std::size_t n = buffer.getSampleCount();
    std::vector<int> steps;
    steps.reserve(n);
    for (std::size_t i = 1; i < n; ++i) {
        // The difference is taken as int, so even a jump from one end of the 16-bit range to the
        // other does not overflow.
        steps.push_back(std::abs(data[i] - data[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The step that 99 percent of the others do not exceed. Using the largest step would let a
    // single harsh jump in the file excuse an equally harsh seam.
    const int typicalLarge = steps[steps.size() * 99 / 100];
    const int seam = std::abs(data[0] - data[n - 1]);
    std::cout << "[sound] " << name << " seam step " << seam << ", 99th percentile step " << typicalLarge << "\n";
    EXPECT_LE(seam, typicalLarge) << name;
    double around = 0.0;
    // Averages the level over 2000 samples at each end, 4000 in all. Two silent ends would meet
    // with a step of zero and pass the seam check, though the loop would have an audible gap.
    for (std::size_t i = 0; i < 2000; ++i) {
        around += std::abs(data[i]) + std::abs(data[n - 1 - i]);
    }
    EXPECT_GT(around / 4000.0, 50.0) << name << " is silent at its seam";
}

TEST(CitySounds, PlaygroundMurmurLoops)
{
    const auto buffer = load("sounds/playground.wav");
    const auto m = measure("sounds/playground.wav", buffer);
    EXPECT_GE(m.seconds, 8.0);
    EXPECT_LE(m.seconds, 20.0);
    EXPECT_LT(m.peak, 0.95);
    EXPECT_GT(m.rms, 0.02);
    EXPECT_LT(std::abs(m.mean), 0.01);
    expectSeamless("sounds/playground.wav", buffer);
}

TEST(CitySounds, CityTuneLoopsOverWholeBars)
{
    namespace music = dz::content::city_music;
    const auto buffer = load("music/zarvello.wav");
    const auto m = measure("music/zarvello.wav", buffer);
    EXPECT_GE(m.seconds, 25.0);
    EXPECT_LT(m.peak, 0.95);
    EXPECT_GT(m.peak, 0.3);
    EXPECT_EQ(buffer.getSampleRate(), music::Rate);
    // One bar in whole samples. The file must divide by it without remainder and hold the expected
    // number of bars, or the loop would jump out of the beat.
    const auto bar = static_cast<std::size_t>(dz::content::Tune::samplesPerStepAt(music::Rate, music::Bpm))
        * music::StepsPerBar;
    EXPECT_EQ(buffer.getSampleCount() % bar, 0u);
    EXPECT_EQ(buffer.getSampleCount() / bar, static_cast<std::size_t>(music::Bars));
    expectSeamless("music/zarvello.wav", buffer);
    // Not the intro tune under another name.
    const auto intro = load("music/intro.wav");
    // The lengths are compared first, so the sample comparison runs only on buffers of equal size
    // and cannot read past the end of one.
    EXPECT_FALSE(intro.getSampleCount() == buffer.getSampleCount()
        && std::equal(intro.getSamples(), intro.getSamples() + intro.getSampleCount(), buffer.getSamples()));
}

TEST(CityResources, TheWholeFolderStaysUnderOneHundredAndFiftyMegabytes)
{
    std::uintmax_t total = 0;
    for (const auto& entry : boost::filesystem::recursive_directory_iterator(DZ_RESOURCE_DIR)) {
        if (boost::filesystem::is_regular_file(entry.path())) {
            total += boost::filesystem::file_size(entry.path());
        }
    }
    std::cout << "[size] resource folder " << total / 1024 / 1024 << " MB\n";
    EXPECT_LT(total, 150u * 1024u * 1024u);
}

TEST(CityResources, HandWrittenFilesNeverTakeTheNameOfAGeneratedOne)
{
    namespace fs = boost::filesystem;
    // Goes up two levels from the fixtures folder and then into content. The check on the next
    // line stops the test if that path does not lead to the generator's sources.
    const fs::path content = fs::path(DZ_TEST_FIXTURES).parent_path().parent_path() / "content";
    ASSERT_TRUE(fs::is_directory(content / "generator"));
    std::set<std::string> generated;
    // Kept in a variable so that the catalogue outlives the loop over its assets.
    const auto catalog = dz::content::gameCatalog();
    for (const auto& asset : catalog.assets()) {
        generated.insert(asset.name);
    }
    int handWritten = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        // Taken relative to the content folder and with forward slashes on every platform, so it
        // can be compared with the asset names.
        const auto relative = fs::relative(entry.path(), content).generic_string();
        // Searching backwards from position 0 only asks whether the path begins with "generator/".
        // Those files are left out of the comparison.
        if (!fs::is_regular_file(entry.path()) || relative.rfind("generator/", 0) == 0) {
            continue;
        }
        ++handWritten;
        EXPECT_EQ(generated.count(relative), 0u) << relative << " is also made by the generator";
    }
    // Guards against a walk that found next to nothing and so had no clash to report.
    EXPECT_GE(handWritten, 12);
}

TEST(CityResources, TheApplicationIconIsPaintedBesideTheResourceFolder)
{
    sf::Image icon;
    ASSERT_TRUE(icon.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/../icons/dabbo-zarvello.png"));
    EXPECT_EQ(icon.getSize(), sf::Vector2u(256, 256));
    // Dabbo's red cap is in it.
    int red = 0;
    // Only pixels of exactly this opaque colour count, so blended edges and shading do not. More
    // than 2000 of the 65536 pixels are required, about three percent.
    for (unsigned y = 0; y < 256; ++y) {
        for (unsigned x = 0; x < 256; ++x) {
            red += icon.getPixel(x, y) == sf::Color(0xcf, 0x3f, 0x3f) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 2000);
}

} // namespace
