#include "music/IntroMusic.hpp"

#include "Families.hpp"
#include "kit/Instruments.hpp"
#include "kit/Sequencer.hpp"

#include <string>
#include <vector>

namespace dz::content {

namespace {

// A cheeky caper in C major at 126 beats per minute: sixteen bars of
// ii-V-I city jazz-pop, a hook for eight bars and a smoother bridge for eight,
// ending on a chromatic run back into the hook.
using intro_music::Bars;
using intro_music::Bpm;
using intro_music::Rate;

struct Chord {
    int root; // MIDI, octave 2
    int seventh; // semitones above the root
    std::vector<int> voicing; // stab notes, around middle C
};

std::vector<Chord> progression()
{
    // D2 = 38, G2 = 43, C2 = 36, A2 = 45, F2 = 41, E2 = 40
    return {
        {38, 10, {62, 65, 69, 72}}, // Dm7
        {43, 10, {65, 67, 71, 74}}, // G7
        {36, 11, {64, 67, 71, 74}}, // Cmaj9
        {45, 10, {64, 67, 69, 73}}, // A7
        {38, 10, {62, 65, 69, 72}}, // Dm7
        {43, 10, {65, 67, 71, 74}}, // G7
        {36, 11, {64, 67, 71, 72}}, // Cmaj7
        {36, 10, {64, 67, 70, 72}}, // C7
        {41, 11, {65, 69, 72, 76}}, // Fmaj7
        {41, 9, {65, 68, 72, 74}}, // Fm6
        {40, 10, {64, 67, 71, 74}}, // Em7
        {45, 10, {64, 67, 69, 73}}, // A7
        {38, 10, {62, 65, 69, 72}}, // Dm7
        {43, 10, {65, 67, 71, 74}}, // G7
        {36, 9, {64, 67, 69, 72}}, // C6
        {43, 10, {65, 67, 71, 74}}, // G7
    };
}

std::string bassLine(const std::vector<Chord>& chords)
{
    PatternWriter line(0);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& chord = chords[bar];
        const int next = chords[(bar + 1) % chords.size()].root;
        const int r = chord.root;
        PatternWriter part(16);
        part.note(0, r, 2, '!');
        part.note(3, r + 12, 1, '?');
        part.note(6, r);
        part.note(8, r + 7, 2);
        part.note(11, r);
        part.note(13, r + chord.seventh);
        // A walk-up into the next bar's root, from a semitone below.
        part.note(15, next + (next > r ? -1 : 1));
        line.append(part);
    }
    return line.text();
}

std::string stabs(const std::vector<Chord>& chords)
{
    PatternWriter part(0);
    for (const auto& chord : chords) {
        PatternWriter bar(16);
        for (const int step : {2, 6, 10, 14}) {
            bar.chord(step, chord.voicing, 1, step == 6 || step == 14 ? '!' : 0);
        }
        part.append(bar);
    }
    return part.text();
}

std::string repeatBars(const std::string& normal, const std::string& fill, int bars, int fillEvery)
{
    std::string text;
    for (int bar = 1; bar <= bars; ++bar) {
        text += (bar % fillEvery == 0 ? fill : normal) + " | ";
    }
    return text;
}

const char* const Hook = // bars 1 to 8
    "D5 . F5 . A5 - . G5 . F5 . D5 - - . . | "
    ". . B4 . D5 . F5 - . E5 . D5 . B4 - . | "
    "C5 - - . E5 . G5 . B5 - - - . A5 G5 . | "
    "A5 - . G5 . E5 . C#5 - - - . . . E5 . | "
    "D5 . F5 . A5 - . G5 . F5 . D5 - - . . | "
    ". . B4 . D5 . F5 - . A5 . G5 . F5 - . | "
    "E5 - - . G5 . C6 - - - . B5 . G5 . . | "
    "A#5 - . A5 . G5 . E5 - . C5 . . . . . | ";

const char* const Bridge = // bars 9 to 16
    "A5 - - - - - . G5 . A5 . C6 - - - . | "
    "G#5 - - - - - . G5 . F5 . D5 - - - . | "
    "G5 - - - - - . F#5 . E5 . B4 - - - . | "
    "C#5 - - . E5 . G5 . A5 - - . G5 . E5 . | "
    "F5 - - . A5 . D6 - - - . C6 . A5 . . | "
    "B5 - . A5 . G5 . F5 - . D5 . B4 . . . | "
    "C5 . E5 . G5 . A5 . C6 - - - - - . . | "
    ". . G5 . F5 . D5 . B4 . G4 . B4 . C5 C#5 | ";

std::string silence(int bars)
{
    return PatternWriter(bars * 16).text() + " ";
}

Wave introTune()
{
    const auto chords = progression();
    Tune tune;
    tune.sampleRate = Rate;
    tune.samplesPerStep = Tune::samplesPerStepAt(Rate, Bpm);
    tune.bars = Bars;
    tune.stepsPerBar = intro_music::StepsPerBar;
    tune.echoSteps = 3;
    tune.echoFeedback = 0.35;

    const std::string kick = "X . . . . . x . X . . . . . x .";
    const std::string kickFill = "X . . . . . x . X . . x . x . .";
    const std::string snare = ". . . . X . . . . . . . X . . o";
    const std::string snareFill = ". . . . X . . . . . X . X X x x";
    const std::string hat = "o . X . o . X . o . X . o . X o";

    // Drum hits sound at C4; the kick drops two octaves, the snare a fourth.
    tune.tracks.push_back({instruments::kick(), repeatBars(kick, kickFill, Bars, 8), 0.9, -24, 0.0});
    tune.tracks.push_back({instruments::snare(), repeatBars(snare, snareFill, Bars, 8), 0.7, -5, 0.0});
    tune.tracks.push_back({instruments::hat(), hat, 0.6, 0, 0.0});
    tune.tracks.push_back({instruments::bass(), bassLine(chords), 0.8, 0, 0.0});
    tune.tracks.push_back({instruments::chordStab(), stabs(chords), 0.8, 0, 0.15});
    tune.tracks.push_back({instruments::lead(), std::string(Hook) + silence(8), 0.9, 0, 0.35});
    tune.tracks.push_back({instruments::bell(), silence(8) + Bridge, 0.8, 0, 0.3});
    // The bridge melody also an octave down on the lead, quietly, to keep it warm.
    tune.tracks.push_back({instruments::lead(), silence(8) + Bridge, 0.35, -12, 0.0});
    return renderLoop(tune, 0.85F);
}

} // namespace

void addIntroMusic(AssetCatalog& catalog)
{
    catalog.addSound("music", "music/intro.wav", introTune);
}

} // namespace dz::content
