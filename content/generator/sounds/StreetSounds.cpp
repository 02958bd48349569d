#include "Families.hpp"
#include "kit/Instruments.hpp"
#include "kit/Random.hpp"
#include "kit/Sequencer.hpp"
#include "kit/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace dz::content {

namespace {

constexpr unsigned Rate = 44100;

Wave note(const Instrument& voice, double frequency, double seconds, double velocity = 1.0, std::uint64_t seed = 1)
{
    return Synth::note(voice, frequency, seconds, velocity, Rate, seed);
}

void add(Wave& into, const Wave& sound, double at, float gain = 1.0F, bool wrap = false)
{
    into.mix(sound, into.sampleAt(at), gain, wrap);
}

Wave finished(Wave wave, float peak)
{
    wave.normalize(peak);
    wave.fadeEnds(0.003);
    return wave;
}

// A soft step on pavement: a muffled thump and the scuff of a sole.
Wave walking()
{
    Wave wave = Wave::ofSeconds(Rate, 0.16);
    Instrument thump;
    thump.waveform = Waveform::Sine;
    thump.envelope = {0.002, 0.035, 0.0, 0.03};
    thump.pitchDrop = 12.0;
    thump.pitchDropTime = 0.015;
    add(wave, note(thump, 95.0, 0.05), 0.0);
    Instrument scuff;
    scuff.waveform = Waveform::Noise;
    scuff.envelope = {0.004, 0.03, 0.0, 0.04};
    scuff.lowpass = 1800.0;
    scuff.highpass = 250.0;
    add(wave, note(scuff, 100.0, 0.05, 1.0, 7), 0.004, 0.7F);
    return finished(wave, 0.45F);
}

// A bright chime: a bell arpeggio with a sparkle on top.
Wave pickup()
{
    Wave wave = Wave::ofSeconds(Rate, 0.55);
    Instrument chime = instruments::bell();
    chime.envelope = {0.002, 0.12, 0.0, 0.18};
    chime.vibratoDepth = 0.0;
    const int pitches[] = {76, 83, 88}; // E5 B5 E6
    for (int i = 0; i < 3; ++i) {
        add(wave, note(chime, Synth::frequencyOf(pitches[i]), 0.12, 0.9, 11 + i), 0.055 * i);
    }
    Instrument sparkle;
    sparkle.waveform = Waveform::Sine;
    sparkle.envelope = {0.001, 0.05, 0.0, 0.08};
    add(wave, note(sparkle, Synth::frequencyOf(100), 0.05, 0.5), 0.17, 0.5F);
    return finished(wave, 0.8F);
}

// Two honks of a small car: a buzzy major third.
Wave carHorn1()
{
    Wave wave = Wave::ofSeconds(Rate, 0.75);
    Instrument horn;
    horn.waveform = Waveform::Square;
    horn.pulseWidth = 0.4;
    horn.envelope = {0.01, 0.1, 0.85, 0.04};
    horn.lowpass = 2400.0;
    horn.detune = 9.0;
    for (const double at : {0.0, 0.36}) {
        add(wave, note(horn, 415.0, 0.26, 1.0, 3), at);
        add(wave, note(horn, 523.0, 0.26, 0.9, 4), at);
    }
    return finished(wave, 0.75F);
}

// One long, grumpier honk that sags at the end.
Wave carHorn2()
{
    Wave wave = Wave::ofSeconds(Rate, 0.8);
    Instrument horn;
    horn.waveform = Waveform::Saw;
    horn.envelope = {0.015, 0.2, 0.8, 0.08};
    horn.lowpass = 1500.0;
    horn.detune = 12.0;
    horn.glide = -1.5;
    add(wave, note(horn, 311.0, 0.62, 1.0, 5), 0.0);
    add(wave, note(horn, 370.0, 0.62, 0.85, 6), 0.0);
    return finished(wave, 0.75F);
}

// The taxi's impatient triple toot.
Wave taxiHorn()
{
    Wave wave = Wave::ofSeconds(Rate, 0.6);
    Instrument horn;
    horn.waveform = Waveform::Square;
    horn.pulseWidth = 0.3;
    horn.envelope = {0.005, 0.05, 0.8, 0.03};
    horn.lowpass = 3000.0;
    for (int i = 0; i < 3; ++i) {
        add(wave, note(horn, 494.0, 0.1, 1.0, 8), i * 0.16);
        add(wave, note(horn, 587.0, 0.1, 0.8, 9), i * 0.16);
    }
    return finished(wave, 0.7F);
}

// A police "whoop": a tone sweeping up and back down, twice.
Wave siren()
{
    const double length = 1.3;
    Wave wave = Wave::ofSeconds(Rate, length);
    double phase = 0.0;
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double cycle = std::fmod(t, 0.65) / 0.65;
        const double sweep = cycle < 0.6 ? cycle / 0.6 : 1.0 - (cycle - 0.6) / 0.4;
        const double frequency = 620.0 + 760.0 * sweep * sweep;
        phase = std::fmod(phase + frequency / Rate, 1.0);
        const double triangle = 1.0 - 4.0 * std::fabs(phase - 0.5);
        const double envelope = std::min({1.0, t / 0.02, (length - t) / 0.1});
        wave.samples[i] = static_cast<float>(triangle * envelope);
    }
    return finished(wave, 0.65F);
}

// The bus's deep air horn.
Wave busHorn()
{
    Wave wave = Wave::ofSeconds(Rate, 1.0);
    Instrument horn;
    horn.waveform = Waveform::Saw;
    horn.envelope = {0.04, 0.3, 0.9, 0.15};
    horn.lowpass = 900.0;
    horn.detune = 8.0;
    add(wave, note(horn, 147.0, 0.8, 1.0, 10), 0.0);
    add(wave, note(horn, 185.0, 0.8, 0.9, 11), 0.0);
    add(wave, note(horn, 220.0, 0.8, 0.6, 12), 0.0);
    return finished(wave, 0.75F);
}

// Children at play, far enough away to be a murmur: a bed of chatter, voices
// calling, laughter and a squeaky swing. Everything is laid on a circle so
// the sound loops without a seam.
Wave playground()
{
    const double length = 12.0;
    Wave wave = Wave::ofSeconds(Rate, length);
    Random random(0x91A7);

    // Chatter: band-limited noise that rises and falls like syllables, made
    // a little longer than the loop; its overhang is faded into its start.
    {
        const std::size_t loop = wave.samples.size();
        const std::size_t fade = Rate / 2;
        std::vector<float> bed(loop + fade);
        double low = 0.0;
        double slow = 0.0;
        double syllable = 0.0;
        double target = 0.5;
        for (std::size_t i = 0; i < bed.size(); ++i) {
            if (i % 2205 == 0) {
                target = random.between(0.15, 1.0);
            }
            syllable += (target - syllable) * 0.0015;
            low += 0.18 * (random.noise() - low);
            slow += 0.02 * (low - slow);
            bed[i] = static_cast<float>((low - slow) * syllable);
        }
        for (std::size_t i = 0; i < loop; ++i) {
            float sample = bed[i];
            if (i < fade) {
                const double share = static_cast<double>(i) / static_cast<double>(fade);
                sample = static_cast<float>(bed[i] * share + bed[loop + i] * (1.0 - share));
            }
            wave.samples[i] += 0.5F * sample;
        }
    }

    // Voices calling out: short gliding vowels.
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.03, 0.15, 0.6, 0.08};
    voice.vibratoDepth = 0.6;
    voice.vibratoRate = 7.0;
    voice.vibratoDelay = 0.02;
    voice.lowpass = 1800.0;
    voice.volume = 0.5;
    for (int i = 0; i < 22; ++i) {
        Instrument v = voice;
        v.glide = random.between(-5.0, 4.0);
        const double at = random.between(0.0, length);
        add(wave, note(v, random.between(420.0, 880.0), random.between(0.12, 0.4), random.between(0.3, 0.7),
                  static_cast<std::uint64_t>(100 + i)),
            at, 0.6F, true);
    }
    // Laughter: "ha-ha-ha", each a little lower.
    for (int burst = 0; burst < 3; ++burst) {
        const double at = 1.5 + burst * 4.1;
        const double pitch = random.between(600.0, 820.0);
        for (int ha = 0; ha < 4; ++ha) {
            Instrument laugh = voice;
            laugh.envelope = {0.01, 0.05, 0.3, 0.04};
            laugh.noise = 0.25;
            add(wave, note(laugh, pitch * std::pow(0.94, ha), 0.07, 0.6, static_cast<std::uint64_t>(200 + ha)),
                at + ha * 0.13, 0.55F, true);
        }
    }
    // The swing creaks on every swing, back and forth.
    Instrument creak;
    creak.waveform = Waveform::Saw;
    creak.envelope = {0.02, 0.1, 0.5, 0.05};
    creak.lowpass = 2600.0;
    creak.glide = 3.0;
    creak.volume = 0.25;
    for (double at = 0.3; at < length; at += 1.5) {
        add(wave, note(creak, 1240.0, 0.16, 0.5, 300), at, 0.5F, true);
        add(wave, note(creak, 1110.0, 0.14, 0.4, 301), at + 0.75, 0.5F, true);
    }
    wave.normalize(0.6F);
    return wave;
}

} // namespace

void addStreetSounds(AssetCatalog& catalog)
{
    catalog.addSound("sounds", "sounds/walking.wav", walking);
    catalog.addSound("sounds", "sounds/pickup.wav", pickup);
    catalog.addSound("sounds", "sounds/carhorn1.wav", carHorn1);
    catalog.addSound("sounds", "sounds/carhorn2.wav", carHorn2);
    catalog.addSound("sounds", "sounds/taxihorn.wav", taxiHorn);
    catalog.addSound("sounds", "sounds/siren.wav", siren);
    catalog.addSound("sounds", "sounds/bushorn.wav", busHorn);
    catalog.addSound("sounds", "sounds/playground.wav", playground);
}

} // namespace dz::content
