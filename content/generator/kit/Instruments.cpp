/*
 * Builds the game's voices as plain parameter sets; nothing here makes sound. Each function
 * default-constructs an Instrument, overwrites the fields that shape that voice and returns it by
 * value, so a caller can adjust its copy without affecting anyone else's. Fields a function
 * doesn't mention keep whatever default Instrument gives them, so changing those defaults changes
 * these voices too.
 */
#include "kit/Instruments.hpp"

namespace dz::content::instruments {

Instrument kick()
{
    Instrument voice;
    voice.waveform = Waveform::Sine;
    voice.envelope = {0.001, 0.12, 0.0, 0.04};
    voice.pitchDrop = 30.0;
    voice.pitchDropTime = 0.025;
    voice.volume = 1.0;
    return voice;
}

Instrument snare()
{
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.noise = 0.75;
    voice.envelope = {0.001, 0.07, 0.0, 0.05};
    voice.pitchDrop = 5.0;
    // Together with the lowpass on the next line this keeps the band from 300 to 7000, so the
    // first value has to stay below the second.
    voice.highpass = 300.0;
    voice.lowpass = 7000.0;
    voice.volume = 0.55;
    return voice;
}

Instrument hat()
{
    Instrument voice;
    voice.waveform = Waveform::Noise;
    voice.envelope = {0.001, 0.018, 0.0, 0.02};
    voice.highpass = 7000.0;
    voice.volume = 0.35;
    return voice;
}

Instrument bass()
{
    Instrument voice;
    voice.waveform = Waveform::Square;
    voice.pulseWidth = 0.35;
    voice.envelope = {0.004, 0.18, 0.45, 0.04};
    voice.lowpass = 650.0;
    voice.volume = 0.75;
    return voice;
}

Instrument chordStab()
{
    Instrument voice;
    voice.waveform = Waveform::Saw;
    voice.detune = 14.0;
    voice.envelope = {0.004, 0.08, 0.15, 0.06};
    voice.lowpass = 1800.0;
    voice.volume = 0.2;
    return voice;
}

Instrument lead()
{
    Instrument voice;
    voice.waveform = Waveform::Square;
    voice.pulseWidth = 0.25;
    voice.envelope = {0.01, 0.3, 0.6, 0.08};
    voice.vibratoDepth = 0.22;
    voice.vibratoRate = 5.5;
    voice.vibratoDelay = 0.18;
    voice.lowpass = 3200.0;
    voice.volume = 0.33;
    return voice;
}

Instrument bell()
{
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.003, 0.35, 0.25, 0.25};
    voice.detune = 7.0;
    // Only the depth is set here; rate and delay stay at Instrument's defaults, whereas lead()
    // sets all three.
    voice.vibratoDepth = 0.1;
    voice.volume = 0.45;
    return voice;
}

Instrument brass()
{
    Instrument voice;
    voice.waveform = Waveform::Saw;
    voice.envelope = {0.04, 0.25, 0.75, 0.12};
    voice.detune = 6.0;
    voice.lowpass = 1100.0;
    voice.volume = 0.6;
    return voice;
}

Instrument blip()
{
    Instrument voice;
    voice.waveform = Waveform::Square;
    voice.pulseWidth = 0.5;
    voice.envelope = {0.002, 0.05, 0.5, 0.02};
    voice.lowpass = 6000.0;
    voice.volume = 0.6;
    return voice;
}

} // namespace dz::content::instruments
