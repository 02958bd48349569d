#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/Synth.hpp"
#include "kit/Wave.hpp"

namespace dz::content {

struct SequencedNote {
    int step; // onset, in steps from the pattern start
    int length; // in steps
    int pitch; // MIDI note number
    double velocity;
};

// The note notation tunes are written in: one token per step (a sixteenth
// note), separated by white space.
//   C4  F#3  Bb2   a note starting on this step (octave 4 holds middle C)
//   C4+E4+G4       a chord
//   C4! / C4?      accented / soft
//   -              the notes of the previous onset sound one step longer
//   .              silence
//   x  X  o        a hit (drums) at `hitPitch`: normal, accented, ghost
//   |              a bar line, only for the reader
// A malformed token throws std::invalid_argument naming the token and step.
std::vector<SequencedNote> parsePattern(std::string_view text, int hitPitch = 60);
int patternSteps(std::string_view text);

// The name of a MIDI note in the notation ("C4", "F#3"; sharps only).
std::string noteName(int midiPitch);

// Builds a pattern from numbers when a part is easier to compute than to
// type (bass lines from chord roots, chord stabs from voicings).
class PatternWriter {
public:
    explicit PatternWriter(int steps);

    void note(int step, int pitch, int length = 1, char mark = 0);
    void chord(int step, const std::vector<int>& pitches, int length = 1, char mark = 0);
    // A drum hit: 'x', 'X' or 'o'.
    void hit(int step, char kind = 'x');
    // Appends another writer's steps after this one's.
    void append(const PatternWriter& other);
    std::string text() const;

private:
    void place(int step, std::string token, int length);

    std::vector<std::string> slots;
};

struct Track {
    Instrument instrument;
    std::string pattern; // repeated until the tune ends; its length must divide the tune's
    double gain = 1.0;
    int transpose = 0; // semitones
    double echo = 0.0; // level of the echo send
};

// A loopable tune. Rendering treats the tune as a circle: tails of notes that
// ring past the end, and the echo, continue at the start, so the loop point is
// as smooth as any other moment of the tune.
struct Tune {
    unsigned sampleRate = 44100;
    int samplesPerStep = 5250;
    int stepsPerBar = 16;
    int bars = 16;
    int echoSteps = 3; // echo delay
    double echoFeedback = 0.35;
    std::vector<Track> tracks;

    // Samples of a sixteenth note at `beatsPerMinute`; throws unless whole, so
    // a loop is always a whole number of bars in samples.
    static int samplesPerStepAt(unsigned rate, int beatsPerMinute);
    std::size_t totalSteps() const { return static_cast<std::size_t>(stepsPerBar) * static_cast<std::size_t>(bars); }
    std::size_t length() const { return totalSteps() * static_cast<std::size_t>(samplesPerStep); }
};

// The tune as one loop, scaled to `peak`.
Wave renderLoop(const Tune& tune, float peak);
// Notes laid out once from the start, in a wave long enough for every tail
// (jingles and one-shot effects), scaled to `peak`.
Wave renderOnce(const Tune& tune, float peak);

} // namespace dz::content
