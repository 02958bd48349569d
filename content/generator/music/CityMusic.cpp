#include "music/CityMusic.hpp"

#include "Families.hpp"
#include "kit/Instruments.hpp"
#include "kit/Sequencer.hpp"

#include <string>
#include <vector>

namespace dz::content {

namespace {

// Zarvello's own tune: sunny funk-pop in F major at 126 beats per minute,
// sixteen bars that loop. A whistly hook over a bouncing octave bass for
// eight bars, then a bell melody over a lift to B flat and back.
using city_music::Bars;
using city_music::Bpm;
using city_music::Rate;

struct Chord {
    int root; // MIDI, bass register
    int fifth; // semitones above the root
    int colour; // the seventh or sixth the bass walks to
    std::vector<int> voicing;
};

std::vector<Chord> progression()
{
    const Chord f{41, 7, 11, {65, 69, 72, 76}}; // Fmaj7
    const Chord am{45, 7, 10, {64, 67, 69, 72}}; // Am7
    const Chord bb{46, 7, 11, {65, 69, 70, 74}}; // Bbmaj7
    const Chord c7{48, 7, 10, {64, 67, 70, 72}}; // C7
    const Chord c{48, 7, 9, {64, 67, 72}}; // C
    const Chord dm{50, 7, 10, {65, 69, 72, 74}}; // Dm7
    const Chord gm{43, 7, 10, {65, 67, 70, 74}}; // Gm7
    return {f, am, bb, c7, f, dm, gm, c7, bb, c, am, dm, gm, c7, f, c7};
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
        part.note(4, r + 12, 1);
        part.note(6, r, 1);
        part.note(8, r + chord.fifth, 2);
        part.note(10, r + 12, 1, '?');
        part.note(11, r, 1);
        part.note(13, r + chord.colour, 1);
        part.note(14, r + chord.fifth, 1, '?');
        // Slide into the next root from a semitone away.
        part.note(15, next + (next > r ? -1 : 1));
        line.append(part);
    }
    return line.text();
}

std::string stabs(const std::vector<Chord>& chords)
{
    PatternWriter part(0);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        PatternWriter writer(16);
        for (const int step : {2, 6, 10, 14}) {
            writer.chord(step, chords[bar].voicing, 1, step == 6 || step == 14 ? '!' : 0);
        }
        // A push into every second bar.
        if (bar % 2 == 1) {
            writer.chord(15, chords[(bar + 1) % chords.size()].voicing, 1, '?');
        }
        part.append(writer);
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

std::string silence(int bars)
{
    return PatternWriter(bars * 16).text() + " ";
}

const char* const Hook = // bars 1 to 8
    "A5 - . A5 . G5 . F5 - . C5 . D5 . F5 . | "
    "E5 - - . . C5 . E5 . G5 - . E5 . C5 . | "
    "D5 - . D5 . C5 . Bb4 - . F4 . G4 . Bb4 . | "
    "C5 - - - . . . E5 . G5 . Bb5 - . A5 G5 | "
    "A5 - . A5 . G5 . F5 - . C6 . A5 . F5 . | "
    "D5 - - . F5 . A5 . C6 - . A5 . F5 . D5 | "
    "G5 - . F5 . D5 . Bb4 - . D5 . F5 . G5 . | "
    "E5 - . G5 . Bb5 . C6 - - - . . . . . | ";

const char* const Bridge = // bars 9 to 16
    "D6 - - - . . C6 . Bb5 - - . A5 . G5 . | "
    "E5 - - - . . G5 . C6 - - . Bb5 . A5 . | "
    "C6 - - - . . A5 . E5 - - . G5 . A5 . | "
    "F5 - - - . . D5 . A5 - - . F5 . D5 . | "
    "Bb5 - - . A5 . G5 . F5 - . D5 . F5 . G5 | "
    "E5 - - . G5 . C6 . Bb5 - . G5 . E5 . C5 | "
    "F5 . A5 . C6 . F6 - - - . E6 . C6 - . | "
    ". . Bb5 . G5 . E5 . C5 . E5 . G5 . A5 Bb5 | ";

Wave cityTune()
{
    const auto chords = progression();
    Tune tune;
    tune.sampleRate = Rate;
    tune.samplesPerStep = Tune::samplesPerStepAt(Rate, Bpm);
    tune.bars = Bars;
    tune.stepsPerBar = city_music::StepsPerBar;
    tune.echoSteps = 3;
    tune.echoFeedback = 0.3;

    const std::string kick = "X . . x . . X . . . X . . . . .";
    const std::string kickFill = "X . . x . . X . . . X . X . x x";
    const std::string snare = ". . . . X . . . . . . . X . . o";
    const std::string snareFill = ". . . . X . . o . . X . X X X X";
    const std::string hat = "x o X o x o X o x o X o x o X x";

    // A whistle: the lead with a brighter, purer edge.
    Instrument whistle = instruments::lead();
    whistle.pulseWidth = 0.5;
    whistle.lowpass = 2600.0;
    whistle.vibratoDepth = 0.3;

    Instrument organ = instruments::chordStab();
    organ.waveform = Waveform::Square;
    organ.pulseWidth = 0.3;
    organ.lowpass = 1600.0;
    organ.volume = 0.16;

    tune.tracks.push_back({instruments::kick(), repeatBars(kick, kickFill, Bars, 4), 0.9, -24, 0.0});
    tune.tracks.push_back({instruments::snare(), repeatBars(snare, snareFill, Bars, 8), 0.7, -5, 0.0});
    tune.tracks.push_back({instruments::hat(), hat, 0.55, 0, 0.0});
    tune.tracks.push_back({instruments::bass(), bassLine(chords), 0.85, 0, 0.0});
    tune.tracks.push_back({organ, stabs(chords), 0.8, 0, 0.12});
    tune.tracks.push_back({whistle, std::string(Hook) + silence(8), 0.95, 0, 0.3});
    tune.tracks.push_back({instruments::bell(), silence(8) + Bridge, 0.85, 0, 0.3});
    // The hook an octave down on the brass in the second half, softly.
    tune.tracks.push_back({instruments::brass(), silence(8) + Bridge, 0.3, -12, 0.0});
    return renderLoop(tune, 0.85F);
}

} // namespace

void addCityMusic(AssetCatalog& catalog)
{
    catalog.addSound("music", "music/zarvello.wav", cityTune);
}

} // namespace dz::content
