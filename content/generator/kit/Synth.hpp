#pragma once

#include <cstdint>

#include "kit/Wave.hpp"

namespace dz::content {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

// Attack and release are linear ramps (a note starts and ends at exactly zero,
// so notes never click); decay falls exponentially towards the sustain level,
// which sounds like a struck or plucked string when sustain is 0.
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.05;

    // Level at `t` seconds after the note starts, for a note held `held` seconds.
    double level(double t, double held) const;
};

// A synthesiser voice: one or two oscillators through an envelope, with
// optional vibrato, pitch drop (drums), glide (slides), noise and filters.
struct Instrument {
    Waveform waveform = Waveform::Square;
    double pulseWidth = 0.5;
    Envelope envelope;
    double volume = 0.5;
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.5; // Hz
    double vibratoDelay = 0.15; // seconds before the vibrato sets in
    double pitchDrop = 0.0; // semitones above the note the pitch starts at
    double pitchDropTime = 0.04; // seconds for the drop to shrink by e
    double glide = 0.0; // semitones the pitch moves over the held time
    double detune = 0.0; // cents of a second oscillator; 0 plays one
    double noise = 0.0; // share of white noise mixed in
    double lowpass = 0.0; // cut-off of a one-pole low-pass in Hz; 0 is open
    double highpass = 0.0; // cut-off of a one-pole high-pass in Hz; 0 is open
};

class Synth {
public:
    static double frequencyOf(int midiPitch);
    // One note from its start to the end of its release. `seed` feeds the noise.
    static Wave note(const Instrument& instrument, double frequency, double held, double velocity, unsigned rate,
        std::uint64_t seed);
};

} // namespace dz::content
