/*
 * Holds the arithmetic on sample buffers: sounds are summed with mix, levelled, faded and finally
 * converted to 16-bit. Sums are not limited along the way, so normalize belongs after the last
 * mix; only toPcm16 clamps.
 */
#include "kit/Wave.hpp"

#include <algorithm>
#include <cmath>

namespace dz::content {

Wave Wave::ofSeconds(unsigned rate, double seconds)
{
    return Wave(rate, static_cast<std::size_t>(std::llround(seconds * rate)));
}

// Negative times count as 0, but the result may lie past the end of the wave.
std::size_t Wave::sampleAt(double seconds) const
{
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * sampleRate));
}

void Wave::mix(const Wave& other, std::size_t offset, float gain, bool wrap)
{
    // Also keeps the modulo below from dividing by zero.
    if (samples.empty()) {
        return;
    }
    for (std::size_t i = 0; i < other.samples.size(); ++i) {
        std::size_t target = offset + i;
        if (target >= samples.size()) {
            if (!wrap) {
                return;
            }
            // With 100 samples and offset 90, the eleventh sample lands at 0.
            target %= samples.size();
        }
        samples[target] += other.samples[i] * gain;
    }
}

void Wave::normalize(float target)
{
    const float largest = peak();
    if (largest <= 0.0F) {
        return;
    }
    const float factor = target / largest;
    for (auto& sample : samples) {
        sample *= factor;
    }
}

void Wave::fadeEnds(double seconds)
{
    // Capping at half the wave keeps the two ramps from overlapping.
    const auto length = std::min(sampleAt(seconds), samples.size() / 2);
    for (std::size_t i = 0; i < length; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(length);
        samples[i] *= share;
        samples[samples.size() - 1 - i] *= share;
    }
}

float Wave::peak() const
{
    float largest = 0.0F;
    for (const float sample : samples) {
        largest = std::max(largest, std::fabs(sample));
    }
    return largest;
}

double Wave::rms() const
{
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

std::vector<std::int16_t> Wave::toPcm16() const
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const float sample : samples) {
        const float clamped = std::clamp(sample, -1.0F, 1.0F);
        // Scaling by 32767 keeps both extremes in range: -1 gives -32767, and 0.5 rounds to 16384.
        pcm.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0F)));
    }
    return pcm;
}

} // namespace dz::content
