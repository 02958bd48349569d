#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dz::content {

// Mono sound in floating point, full scale at +-1. Synthesis adds into a wave;
// the writer converts it to 16-bit samples.
struct Wave {
    unsigned sampleRate = 44100;
    std::vector<float> samples;

    Wave() = default;
    Wave(unsigned rate, std::size_t count) : sampleRate(rate), samples(count, 0.0F) {}

    static Wave ofSeconds(unsigned rate, double seconds);
    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    std::size_t sampleAt(double seconds) const;

    // Adds `other` starting at `offset`; with `wrap` the part past the end
    // continues at the start (a loop's tails), otherwise it is cut.
    void mix(const Wave& other, std::size_t offset, float gain = 1.0F, bool wrap = false);
    // Scales the whole wave so its largest magnitude is `peak` (below 1 keeps
    // every sample clear of clipping). A silent wave stays silent.
    void normalize(float peak);
    // Linear fade over the first and last `seconds`, so a one-shot sound
    // starts and stops at zero without a click.
    void fadeEnds(double seconds);

    float peak() const;
    double rms() const;
    std::vector<std::int16_t> toPcm16() const;
};

} // namespace dz::content
