/*
 * Renders one note as a wave, sample by sample. For each sample the pitch is worked out first,
 * from drop, glide and vibrato; it sets how far the oscillators advance, and their output then
 * passes through noise mixing, the low-pass, the high-pass and the envelope. Phases and filter
 * states carry over from one sample to the next, so samples must be computed in order.
 */
#include "kit/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/Random.hpp"

namespace dz::content {

namespace {

// Band-limited step correction: removes most of the aliasing whistle that
// naive square and saw waves have at high notes.
double polyBlep(double phase, double step)
{
    // Within one step of the wrap the jump is bent into a curve. The correction runs from 0 up to
    // 1 just before the wrap and from -1 back to 0 after it, so a square at phase 0 gives 1 - 1 =
    // 0, the middle of its jump.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Waveform waveform, double phase, double step, double pulseWidth, Random& random)
{
    switch (waveform) {
    case Waveform::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Waveform::Triangle:
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Waveform::Square: {
        double value = phase < pulseWidth ? 1.0 : -1.0;
        value += polyBlep(phase, step);
        // The phase is shifted so that the falling edge at pulseWidth lands on 0; the correction
        // is subtracted because this edge goes down.
        value -= polyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), step);
        // A narrow pulse sits off centre; take its average away so voices
        // mix around zero and notes start and stop without a thump.
        return value - (2.0 * pulseWidth - 1.0);
    }
    case Waveform::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, step);
    case Waveform::Noise:
        return random.noise();
    }
    return 0.0;
}

} // namespace

double Envelope::level(double t, double held) const
{
    const auto on = [this](double time) {
        if (time < attack) {
            return attack > 0.0 ? time / attack : 1.0;
        }
        if (decay <= 0.0) {
            return sustain;
        }
        return sustain + (1.0 - sustain) * std::exp(-(time - attack) / decay);
    };
    if (t < 0.0) {
        return 0.0;
    }
    // While held, the level follows attack and decay. After that it falls in a line from whatever
    // level was reached: with attack 0.1 and held 0.05 the release starts at 0.5, not at the
    // sustain level.
    if (t < held) {
        return on(t);
    }
    if (release <= 0.0) {
        return 0.0;
    }
    return std::max(0.0, on(held) * (1.0 - (t - held) / release));
}

double Synth::frequencyOf(int midiPitch)
{
    return 440.0 * std::pow(2.0, (midiPitch - 69) / 12.0);
}

Wave Synth::note(const Instrument& instrument, double frequency, double held, double velocity, unsigned rate,
    std::uint64_t seed)
{
    Wave wave = Wave::ofSeconds(rate, held + instrument.envelope.release);
    Random random(seed);
    const double sampleTime = 1.0 / rate;
    // An alpha of 1 makes the filter state equal its input, so a cut-off of 0 leaves the sound
    // unchanged. At 44100 Hz a cut-off of 1000 Hz gives about 0.133.
    const double lowAlpha = instrument.lowpass > 0.0
        ? 1.0 - std::exp(-2.0 * std::numbers::pi * instrument.lowpass * sampleTime)
        : 1.0;
    const double highAlpha = instrument.highpass > 0.0
        ? 1.0 - std::exp(-2.0 * std::numbers::pi * instrument.highpass * sampleTime)
        : 0.0;
    const double detuneRatio = std::pow(2.0, instrument.detune / 1200.0);
    double phase = 0.0;
    double phase2 = 0.25; // offset so the two oscillators do not start in lock-step
    double low = 0.0;
    double highState = 0.0;
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const double t = static_cast<double>(i) * sampleTime;
        double semitones = instrument.pitchDrop * std::exp(-t / instrument.pitchDropTime);
        // The glide is complete when the hold ends and stays there through the release; the test
        // on held avoids a division by zero.
        if (held > 0.0 && instrument.glide != 0.0) {
            semitones += instrument.glide * std::min(t / held, 1.0);
        }
        if (instrument.vibratoDepth > 0.0 && t > instrument.vibratoDelay) {
            // Vibrato fades in over 0.2 seconds after its delay, so the pitch does not jump.
            const double depth = instrument.vibratoDepth * std::min((t - instrument.vibratoDelay) / 0.2, 1.0);
            semitones += depth * std::sin(2.0 * std::numbers::pi * instrument.vibratoRate * t);
        }
        const double f = frequency * std::pow(2.0, semitones / 12.0);
        // Half a cycle per sample is the highest pitch a sample rate can carry; the cap also keeps
        // the two correction zones of polyBlep from overlapping.
        const double step = std::min(f * sampleTime, 0.5);
        double value = oscillator(instrument.waveform, phase, step, instrument.pulseWidth, random);
        if (instrument.detune != 0.0) {
            const double step2 = std::min(step * detuneRatio, 0.5);
            value = 0.5 * (value + oscillator(instrument.waveform, phase2, step2, instrument.pulseWidth, random));
            phase2 = std::fmod(phase2 + step2, 1.0);
        }
        if (instrument.noise > 0.0) {
            value = value * (1.0 - instrument.noise) + random.noise() * instrument.noise;
        }
        // Phase is summed up rather than computed from t, so a changing pitch bends the wave
        // without breaks.
        phase = std::fmod(phase + step, 1.0);
        low += lowAlpha * (value - low);
        value = low;
        if (highAlpha > 0.0) {
            // The state follows the slow part of the signal, and taking it away leaves the high
            // part.
            highState += highAlpha * (value - highState);
            value -= highState;
        }
        const double gain = instrument.volume * velocity * instrument.envelope.level(t, held);
        wave.samples[i] = static_cast<float>(value * gain);
    }
    return wave;
}

} // namespace dz::content
