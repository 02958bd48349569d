#include "Families.hpp"
#include "kit/Instruments.hpp"
#include "kit/Sequencer.hpp"

namespace dz::content {

namespace {

constexpr unsigned Rate = 44100;
constexpr float Peak = 0.8F;

// A one-bar tune at `bpm` with one track, played once.
Wave once(const Instrument& voice, const std::string& pattern, int bpm, int steps)
{
    Tune tune;
    tune.sampleRate = Rate;
    tune.samplesPerStep = Tune::samplesPerStepAt(Rate, bpm);
    tune.stepsPerBar = steps;
    tune.bars = 1;
    tune.tracks.push_back({voice, pattern, 1.0, 0, 0.0});
    Wave wave = renderOnce(tune, Peak);
    wave.fadeEnds(0.002);
    return wave;
}

// Menu move: two quick rising square notes, bright and short.
Wave selector()
{
    Instrument voice = instruments::blip();
    voice.envelope = {0.002, 0.04, 0.4, 0.02};
    return once(voice, "E6 B6", 420, 2);
}

// Option-window move: a soft wooden tock that drops in pitch.
Wave selector2()
{
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.001, 0.05, 0.0, 0.04};
    voice.pitchDrop = 9.0;
    voice.pitchDropTime = 0.02;
    voice.volume = 0.9;
    return once(voice, "G5 -", 300, 2);
}

// Option-window choice: a little two-note bell chime, up a fifth.
Wave selector3()
{
    Instrument voice = instruments::bell();
    voice.envelope = {0.002, 0.12, 0.0, 0.12};
    voice.vibratoDepth = 0.0;
    return once(voice, "C6 G6 -", 420, 3);
}

// Leaving the game: a muted trombone sighing "wah, wah, wah, waaah".
Wave farewell()
{
    Instrument voice = instruments::brass();
    voice.envelope = {0.03, 0.2, 0.7, 0.14};
    voice.vibratoDepth = 0.35;
    voice.vibratoRate = 6.5;
    voice.vibratoDelay = 0.25;
    voice.glide = -0.5;
    return once(voice, "G3 - - F#3 - - F3 - - E3 - - - - - -", 150, 16);
}

} // namespace

void addInterfaceSounds(AssetCatalog& catalog)
{
    catalog.addSound("sounds", "sounds/selector.wav", selector);
    catalog.addSound("sounds", "sounds/selector2.wav", selector2);
    catalog.addSound("sounds", "sounds/selector3.wav", selector3);
    catalog.addSound("sounds", "sounds/dabwillkill.wav", farewell);
}

} // namespace dz::content
