// A loopable tune for each of the ten areas, played by the game's shared band.
// Every tune is eight bars in an A A' shape: a melody made up over the
// area's scale and chords (chord tones on the strong beats, small steps in
// between, the last bar coming home to the key note), a bass, chords and,
// where the place is lively, drums. The mood comes from each area's key,
// scale, tempo and choice of voices.

#include "Families.hpp"
#include "kit/Instruments.hpp"
#include "kit/Random.hpp"
#include "kit/Sequencer.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace dz::content {

namespace {

// Half the city's rate: the areas' tunes are background music and this keeps
// the resource folder small. Tempos are chosen so a sixteenth note is a whole
// number of samples at this rate.
constexpr unsigned Rate = 22050;
constexpr int Bars = 8;
constexpr int Steps = 16;

struct AreaTune {
    std::string file;
    int bpm;
    int key; // MIDI pitch of the key note, melody register
    std::vector<int> scale; // semitones above the key note
    std::vector<std::vector<int>> chords; // one per bar: scale degrees (0-based) of the chord, root first
    std::uint64_t seed;
    Instrument melody;
    Instrument chords_;
    int chordGain100; // percent
    std::string kick; // empty: no drums
    std::string snare;
    std::string hat;
    bool walkingBass; // quarter notes; otherwise root and fifth on the beats
};

int pitchOf(const AreaTune& tune, int degree)
{
    const int size = static_cast<int>(tune.scale.size());
    const int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    const int index = degree - octave * size;
    return tune.key + 12 * octave + tune.scale[static_cast<std::size_t>(index)];
}

// Rhythms of one bar of melody: (step, length).
using Rhythm = std::vector<std::pair<int, int>>;

const std::vector<Rhythm>& rhythms()
{
    static const std::vector<Rhythm> all{
        {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 6}, {14, 2}},
        {{0, 2}, {2, 2}, {4, 4}, {10, 2}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 4}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
        {{2, 2}, {4, 2}, {6, 2}, {8, 8}},
    };
    return all;
}

// The degree nearest to `from` among the chord's tones (in any octave).
int nearestChordTone(const AreaTune& tune, const std::vector<int>& chord, int from)
{
    const int size = static_cast<int>(tune.scale.size());
    int best = from;
    int bestDistance = 1000;
    for (int degree = from - size; degree <= from + size; ++degree) {
        const int wrapped = ((degree % size) + size) % size;
        if (std::find(chord.begin(), chord.end(), wrapped) == chord.end()) {
            continue;
        }
        const int distance = std::abs(pitchOf(tune, degree) - pitchOf(tune, from));
        if (distance < bestDistance) {
            best = degree;
            bestDistance = distance;
        }
    }
    return best;
}

std::string melodyLine(const AreaTune& tune)
{
    Random random(tune.seed);
    const int size = static_cast<int>(tune.scale.size());
    std::vector<PatternWriter> bars;
    int degree = size / 2;
    for (int bar = 0; bar < Bars; ++bar) {
        PatternWriter writer(Steps);
        const auto& chord = tune.chords[static_cast<std::size_t>(bar)];
        if (bar >= 4 && bar < 7) {
            bars.push_back(bars[static_cast<std::size_t>(bar - 4)]); // the A' half answers the A half
            continue;
        }
        if (bar == 7 || bar == 3) {
            // A cadence: walk down to the key note (bar 3 stops on the fifth).
            const int home = bar == 7 ? size : (size > 5 ? 4 : 3);
            writer.note(0, pitchOf(tune, home + 2), 2, '!');
            writer.note(2, pitchOf(tune, home + 1), 2);
            writer.note(4, pitchOf(tune, home), 8, '!');
            bars.push_back(writer);
            degree = home;
            continue;
        }
        const auto& rhythm = rhythms()[static_cast<std::size_t>(random.range(0, static_cast<int>(rhythms().size()) - 1))];
        bool first = true;
        for (const auto& [step, length] : rhythm) {
            if (first || step == 8) {
                degree = nearestChordTone(tune, chord, degree + random.range(-1, 1));
            } else {
                degree += random.range(-2, 2);
            }
            degree = std::clamp(degree, 1, 2 * size - 1);
            writer.note(step, pitchOf(tune, degree), length, first ? '!' : (random.chance(0.3) ? '?' : 0));
            first = false;
        }
        bars.push_back(writer);
    }
    PatternWriter all(0);
    for (const auto& bar : bars) {
        all.append(bar);
    }
    return all.text();
}

std::string bassLine(const AreaTune& tune)
{
    PatternWriter all(0);
    for (int bar = 0; bar < Bars; ++bar) {
        const auto& chord = tune.chords[static_cast<std::size_t>(bar)];
        const int root = pitchOf(tune, chord[0]) - 24;
        const int fifth = pitchOf(tune, chord[std::min<std::size_t>(2, chord.size() - 1)]) - 24;
        PatternWriter writer(Steps);
        if (tune.walkingBass) {
            const int third = pitchOf(tune, chord[1]) - 24;
            writer.note(0, root, 3, '!');
            writer.note(4, third, 3);
            writer.note(8, fifth, 3);
            writer.note(12, third, 3, '?');
        } else {
            writer.note(0, root, 6, '!');
            writer.note(8, fifth, 6);
        }
        all.append(writer);
    }
    return all.text();
}

std::string chordLine(const AreaTune& tune)
{
    PatternWriter all(0);
    for (int bar = 0; bar < Bars; ++bar) {
        std::vector<int> voicing;
        for (const int degree : tune.chords[static_cast<std::size_t>(bar)]) {
            voicing.push_back(pitchOf(tune, degree) - 12);
        }
        PatternWriter writer(Steps);
        writer.chord(0, voicing, 7, '?');
        writer.chord(8, voicing, 7, '?');
        all.append(writer);
    }
    return all.text();
}

Wave render(const AreaTune& tune)
{
    Tune t;
    t.sampleRate = Rate;
    t.samplesPerStep = Tune::samplesPerStepAt(Rate, tune.bpm);
    t.bars = Bars;
    t.stepsPerBar = Steps;
    t.echoSteps = 3;
    t.echoFeedback = 0.3;
    if (!tune.kick.empty()) {
        t.tracks.push_back({instruments::kick(), tune.kick, 0.8, -24, 0.0});
    }
    if (!tune.snare.empty()) {
        t.tracks.push_back({instruments::snare(), tune.snare, 0.55, -5, 0.0});
    }
    if (!tune.hat.empty()) {
        t.tracks.push_back({instruments::hat(), tune.hat, 0.45, 0, 0.0});
    }
    t.tracks.push_back({instruments::bass(), bassLine(tune), 0.8, 0, 0.0});
    t.tracks.push_back({tune.chords_, chordLine(tune), tune.chordGain100 / 100.0, 0, 0.15});
    t.tracks.push_back({tune.melody, melodyLine(tune), 0.9, 0, 0.3});
    return renderLoop(t, 0.7F);
}

// --- the voices -----------------------------------------------------------------

Instrument softPad()
{
    Instrument voice = instruments::chordStab();
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.12, 0.4, 0.6, 0.3};
    voice.lowpass = 1200.0;
    voice.volume = 0.16;
    return voice;
}

Instrument organ()
{
    Instrument voice = instruments::chordStab();
    voice.waveform = Waveform::Square;
    voice.pulseWidth = 0.3;
    voice.lowpass = 1400.0;
    voice.volume = 0.14;
    return voice;
}

Instrument marimba()
{
    Instrument voice = instruments::bell();
    voice.waveform = Waveform::Sine;
    voice.envelope = {0.002, 0.16, 0.0, 0.08};
    voice.detune = 0.0;
    voice.vibratoDepth = 0.0;
    voice.pitchDrop = 0.6;
    voice.pitchDropTime = 0.01;
    voice.volume = 0.6;
    return voice;
}

Instrument twang()
{
    Instrument voice = instruments::lead();
    voice.waveform = Waveform::Saw;
    voice.envelope = {0.003, 0.25, 0.2, 0.1};
    voice.pitchDrop = -0.8; // the string bends up into the note
    voice.pitchDropTime = 0.05;
    voice.lowpass = 2200.0;
    voice.vibratoDepth = 0.35;
    voice.volume = 0.3;
    return voice;
}

Instrument eerie()
{
    Instrument voice = instruments::lead();
    voice.waveform = Waveform::Triangle;
    voice.vibratoDepth = 0.6;
    voice.vibratoRate = 6.5;
    voice.vibratoDelay = 0.05;
    voice.volume = 0.45;
    return voice;
}

Instrument pluck()
{
    Instrument voice = instruments::bell();
    voice.envelope = {0.002, 0.2, 0.1, 0.15};
    voice.pitchDrop = 0.3;
    voice.volume = 0.5;
    return voice;
}

std::vector<AreaTune> areaTunes()
{
    const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
    const std::vector<int> minor{0, 2, 3, 5, 7, 8, 10};
    const std::vector<int> dorian{0, 2, 3, 5, 7, 9, 10};
    const std::vector<int> pentatonic{0, 2, 4, 7, 9};
    const std::vector<int> minorPentatonic{0, 3, 5, 7, 10};
    // Chords as scale degrees: I, IV, V, vi ... for seven-note scales.
    const std::vector<int> I{0, 2, 4}, ii{1, 3, 5}, iii{2, 4, 6}, IV{3, 5, 0}, V{4, 6, 1}, vi{5, 0, 2},
        VII{6, 1, 3};
    const std::vector<int> I7{0, 2, 4, 6}, ii7{1, 3, 5, 0}, IV7{3, 5, 0, 2}, V7{4, 6, 1, 3};
    // Pentatonic "chords": open fourths and fifths.
    const std::vector<int> P1{0, 2, 3}, P2{1, 3, 4}, P3{3, 0, 1}, P4{4, 1, 2};
    const std::string fourOnFloor = "X . . . x . . . X . . . x . . .";
    const std::string backbeat = ". . . . X . . . . . . . X . . .";
    const std::string eighths = "x . o . x . o . x . o . x . o .";
    const std::string march = "X . x x X . . . X . x x X . x x";
    return {
        {"music/home.wav", 98, 72, major, {I, vi, IV, V, I, vi, IV, I}, 11, instruments::bell(), softPad(), 70,
            "X . . . . . . . X . . x . . . .", backbeat, "", false},
        {"music/hospital.wav", 70, 77, major, {I7, IV7, ii7, V7, I7, IV7, V7, I7}, 12, instruments::bell(),
            softPad(), 90, "", "", "", false},
        {"music/courthouse.wav", 90, 74, minor, {I, IV, V, I, vi, ii, V, I}, 13, instruments::brass(), organ(), 80,
            "X . . . . . . . X . . . . . . .", "", "", true},
        {"music/police.wav", 126, 69, dorian, {I, I, IV, IV, I, VII, IV, I}, 14, instruments::lead(), organ(), 70,
            "X . . x . . X . . . X . . . . .", backbeat, eighths, true},
        {"music/firestation.wav", 150, 70, major, {I, IV, I, V, I, IV, V, I}, 15, instruments::brass(),
            instruments::chordStab(), 55, fourOnFloor, march, eighths, false},
        {"music/restaurant.wav", 105, 74, pentatonic, {P1, P3, P2, P4, P1, P3, P4, P1}, 16, pluck(), softPad(), 70,
            "X . . . . . . . X . . . . . . .", "", "x . . . x . . . x . . . x . x .", false},
        {"music/camp.wav", 90, 64, minor, {I, VII, vi, V, I, iii, IV, V}, 17, eerie(), softPad(), 80,
            "X . . . . . . . . . X . . . . .", "", ". . o . . . o . . . o . . . o .", false},
        {"music/airport.wav", 98, 75, major, {I7, vi, ii7, V7, I7, vi, ii7, I7}, 18, instruments::bell(), organ(),
            80, "X . . . . . . . X . . . . . . .", ". . . . x . . . . . . . x . . .", eighths, true},
        {"music/desert.wav", 126, 64, minorPentatonic, {P1, P1, P3, P1, P4, P3, P1, P1}, 19, twang(), organ(), 60,
            "X . . . . . X . X . . . . . . .", ". . . . X . . . . . . . X . . .", "x . x . x . x . x . x . x . x .",
            false},
        {"music/africa.wav", 135, 72, pentatonic, {P1, P3, P1, P4, P1, P3, P4, P1}, 20, marimba(), softPad(), 50,
            "X . . x . . X . . . X . . x . .", ". . . . . . x . . . . . . . x .", "x . x x . x . x x . x . x x . x",
            false},
    };
}

} // namespace

void addAreaMusic(AssetCatalog& catalog)
{
    for (const auto& tune : areaTunes()) {
        catalog.addSound("music", tune.file, [tune] { return render(tune); });
    }
}

} // namespace dz::content
