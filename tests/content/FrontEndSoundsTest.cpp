// Listening by numbers: every front-end sound is measured for length, level
// and clicks. The figures are printed so they can be compared across changes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include "kit/Sequencer.hpp"
#include "music/IntroMusic.hpp"

namespace {

struct Measure {
    double seconds = 0.0;
    double peak = 0.0; // share of full scale
    double rms = 0.0;
    double first = 0.0;
    double last = 0.0;
    double mean = 0.0; // DC offset, share of full scale
    std::size_t samples = 0;
    unsigned rate = 0;
};

Measure measure(const sf::SoundBuffer& buffer)
{
    Measure m;
    m.samples = buffer.getSampleCount();
    m.rate = buffer.getSampleRate();
    m.seconds = buffer.getDuration().asSeconds();
    const sf::Int16* data = buffer.getSamples();
    double sum = 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < m.samples; ++i) {
        m.peak = std::max(m.peak, std::abs(data[i]) / 32768.0);
        sum += static_cast<double>(data[i]) * data[i];
        total += data[i];
    }
    m.mean = total / static_cast<double>(m.samples) / 32768.0;
    m.rms = std::sqrt(sum / static_cast<double>(m.samples)) / 32768.0;
    m.first = std::abs(data[0]) / 32768.0;
    m.last = std::abs(data[m.samples - 1]) / 32768.0;
    return m;
}

void print(const std::string& name, const Measure& m)
{
    std::cout << "[sound] " << name << ": " << m.seconds << " s, " << m.rate << " Hz mono, peak "
              << 20.0 * std::log10(m.peak) << " dBFS (" << m.peak << "), rms " << 20.0 * std::log10(m.rms)
              << " dBFS\n";
}

sf::SoundBuffer load(const std::string& name)
{
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/" + name));
    return buffer;
}

TEST(FrontEndSounds, EffectsAreShortLoudEnoughUnclippedAndClickFree)
{
    struct Case {
        std::string name;
        double shortest;
        double longest;
    };
    const std::vector<Case> cases{
        {"sounds/selector.wav", 0.03, 0.4},
        {"sounds/selector2.wav", 0.03, 0.4},
        {"sounds/selector3.wav", 0.03, 0.4},
        {"sounds/dabwillkill.wav", 1.0, 2.0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto buffer = load(entry.name);
        ASSERT_GT(buffer.getSampleCount(), 0u);
        const auto m = measure(buffer);
        print(entry.name, m);
        EXPECT_GE(m.seconds, entry.shortest);
        EXPECT_LE(m.seconds, entry.longest);
        EXPECT_LT(m.peak, 0.95); // headroom: never at full scale
        EXPECT_GT(m.peak, 0.3);
        EXPECT_LT(std::abs(m.mean), 0.01); // centred on zero
        // Starts and stops at silence, so the sound does not click.
        EXPECT_LT(m.first, 0.01);
        EXPECT_LT(m.last, 0.01);
    }
}

TEST(FrontEndSounds, MenuBlipsAreDistinct)
{
    const auto a = load("sounds/selector.wav");
    const auto b = load("sounds/selector2.wav");
    const auto c = load("sounds/selector3.wav");
    const auto differ = [](const sf::SoundBuffer& x, const sf::SoundBuffer& y) {
        if (x.getSampleCount() != y.getSampleCount()) {
            return true;
        }
        return !std::equal(x.getSamples(), x.getSamples() + x.getSampleCount(), y.getSamples());
    };
    EXPECT_TRUE(differ(a, b));
    EXPECT_TRUE(differ(a, c));
    EXPECT_TRUE(differ(b, c));
}

TEST(FrontEndSounds, IntroTuneLoopsSeamlesslyOverWholeBars)
{
    namespace music = dz::content::intro_music;
    const auto buffer = load("music/intro.wav");
    ASSERT_GT(buffer.getSampleCount(), 2u);
    const auto m = measure(buffer);
    print("music/intro.wav", m);
    EXPECT_GE(m.seconds, 30.0);
    EXPECT_LT(m.peak, 0.95);
    EXPECT_GT(m.peak, 0.3);
    EXPECT_EQ(m.rate, music::Rate);
    EXPECT_LT(std::abs(m.mean), 0.01);
    const auto bar = static_cast<std::size_t>(dz::content::Tune::samplesPerStepAt(music::Rate, music::Bpm))
        * music::StepsPerBar;
    EXPECT_EQ(m.samples % bar, 0u);
    EXPECT_EQ(m.samples / bar, static_cast<std::size_t>(music::Bars));

    // The jump from the last sample back to the first must look like any
    // other step of the waveform, not like a click.
    const sf::Int16* data = buffer.getSamples();
    std::vector<int> steps;
    steps.reserve(m.samples);
    for (std::size_t i = 1; i < m.samples; ++i) {
        steps.push_back(std::abs(data[i] - data[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const int typicalLarge = steps[steps.size() * 99 / 100];
    const int seam = std::abs(data[0] - data[m.samples - 1]);
    std::cout << "[sound] music/intro.wav seam step " << seam << ", 99th percentile step " << typicalLarge << "\n";
    EXPECT_LE(seam, typicalLarge);
    // And the tune really plays across the seam (it is not silence on both sides).
    double around = 0.0;
    for (std::size_t i = 0; i < 2000; ++i) {
        around += std::abs(data[i]) + std::abs(data[m.samples - 1 - i]);
    }
    EXPECT_GT(around / 4000.0, 100.0);
}

} // namespace
