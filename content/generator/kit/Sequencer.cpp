/*
 * Turns text patterns into sound, and writes such patterns from numbers. Rendering hands each
 * track's text to the parser, which yields notes with onset and length in steps; each note is
 * synthesised on its own and mixed in at its sample position, and echo is then taken from the
 * finished track. Looped and one-shot rendering share this path and differ in the wave's length
 * and in whether sound past the end wraps to the start. The pattern writer keeps one token per
 * step and joins them into text for the same parser.
 */
#include "kit/Sequencer.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace dz::content {

namespace {

std::vector<std::string> tokens(std::string_view text)
{
    std::vector<std::string> result;
    std::istringstream stream{std::string(text)};
    std::string token;
    while (stream >> token) {
        // A bar line is dropped only when it stands alone between spaces, so it takes up no step;
        // "|C4" stays one token and fails as a note.
        if (token != "|") {
            result.push_back(token);
        }
    }
    return result;
}

[[noreturn]] void malformed(const std::string& token, int step)
{
    throw std::invalid_argument("bad note '" + token + "' at step " + std::to_string(step));
}

// "C4", "F#3", "Bb2", "C-1" with an optional "!" or "?" after it.
SequencedNote parseNote(const std::string& token, int step)
{
    // The table is indexed from A but pitches count from C, so A and B sit at the top of their
    // octave, at 9 and 11.
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    std::string text = token;
    double velocity = 0.8;
    if (!text.empty() && (text.back() == '!' || text.back() == '?')) {
        velocity = text.back() == '!' ? 1.0 : 0.5;
        text.pop_back();
    }
    // A letter and an octave need two characters, which also makes the read of text[1] below
    // valid.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') {
        malformed(token, step);
    }
    int pitch = Semitones[text[0] - 'A'];
    std::size_t position = 1;
    if (text[position] == '#') {
        ++pitch;
        ++position;
    } else if (text[position] == 'b') {
        --pitch;
        ++position;
    }
    const std::string octaveText = text.substr(position);
    const bool negative = !octaveText.empty() && octaveText[0] == '-';
    const std::string digits = negative ? octaveText.substr(1) : octaveText;
    // The octave is a single digit, so it runs from -9 to 9; "C#" passes the length check above
    // but leaves no digit and fails here.
    if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
        malformed(token, step);
    }
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at pitch 0, hence the + 1: "C4" gives 0 + 5 * 12 = 60 and "Bb2" gives 10 +
    // 3 * 12 = 46.
    return {step, 1, pitch + (octave + 1) * 12, velocity};
}

} // namespace

std::vector<SequencedNote> parsePattern(std::string_view text, int hitPitch)
{
    std::vector<SequencedNote> notes;
    std::size_t onsetStart = 0; // first note of the latest onset
    bool held = false;
    int step = 0;
    for (const auto& token : tokens(text)) {
        if (token == ".") {
            held = false;
        } else if (token == "-") {
            // At the start of the pattern or after a rest nothing is sounding that could be
            // lengthened, so a dash there is an error.
            if (!held) {
                malformed(token, step);
            }
            // The notes from onsetStart on form the latest onset, so a dash lengthens a whole
            // chord: "C4+E4 - . G4" gives two notes of length 2 at step 0 and one of length 1 at
            // step 3.
            for (std::size_t i = onsetStart; i < notes.size(); ++i) {
                ++notes[i].length;
            }
        } else if (token == "x" || token == "X" || token == "o") {
            onsetStart = notes.size();
            notes.push_back({step, 1, hitPitch, token == "X" ? 1.0 : token == "x" ? 0.8 : 0.45});
            held = true;
        } else {
            onsetStart = notes.size();
            std::size_t begin = 0;
            // The <= catches a trailing plus: after "C4+" begin equals the size, and parseNote
            // rejects the empty part. When no plus is left, end is the token size and begin moves
            // past it, which ends the loop.
            while (begin <= token.size()) {
                const auto end = std::min(token.find('+', begin), token.size());
                notes.push_back(parseNote(token.substr(begin, end - begin), step));
                begin = end + 1;
            }
            held = true;
        }
        ++step;
    }
    return notes;
}

int patternSteps(std::string_view text)
{
    // Tokens are counted without being checked. Rests at the end count too, so they set how soon a
    // repeated pattern starts again.
    return static_cast<int>(tokens(text).size());
}

std::string noteName(int midiPitch)
{
    static const char* const Names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Undoes the octave shift of parseNote: 54 gives 54 / 12 - 1 = 3 with remainder 6, so "F#3".
    const int octave = midiPitch / 12 - 1;
    return std::string(Names[midiPitch % 12]) + std::to_string(octave);
}

PatternWriter::PatternWriter(int steps)
    : slots(static_cast<std::size_t>(steps), ".")
{
}

void PatternWriter::place(int step, std::string token, int length)
{
    if (step < 0 || step >= static_cast<int>(slots.size())) {
        throw std::out_of_range("step " + std::to_string(step) + " is outside the pattern");
    }
    slots[static_cast<std::size_t>(step)] = std::move(token);
    // A tail that runs past the last step is cut there. Slots already filled are overwritten, so
    // the order of calls matters.
    for (int i = 1; i < length && step + i < static_cast<int>(slots.size()); ++i) {
        slots[static_cast<std::size_t>(step + i)].assign(1, '-');
    }
}

void PatternWriter::note(int step, int pitch, int length, char mark)
{
    chord(step, {pitch}, length, mark);
}

void PatternWriter::chord(int step, const std::vector<int>& pitches, int length, char mark)
{
    std::string token;
    for (const int pitch : pitches) {
        if (!token.empty()) {
            token += '+';
        }
        token += noteName(pitch);
        // parseNote reads a mark per note, so each pitch of a chord carries its own: 60 and 64
        // with '!' become "C4!+E4!".
        if (mark != 0) {
            token += mark;
        }
    }
    place(step, token, length);
}

void PatternWriter::hit(int step, char kind)
{
    place(step, std::string(1, kind), 1);
}

void PatternWriter::append(const PatternWriter& other)
{
    // The added slots also widen the range of steps that place accepts: 16 steps plus 16 allow 0
    // to 31.
    slots.insert(slots.end(), other.slots.begin(), other.slots.end());
}

std::string PatternWriter::text() const
{
    std::string result;
    for (const auto& slot : slots) {
        if (!result.empty()) {
            result += ' ';
        }
        result += slot;
    }
    return result;
}

int Tune::samplesPerStepAt(unsigned rate, int beatsPerMinute)
{
    // A sixteenth note is a quarter of a beat: 60 * rate / (4 * bpm) samples.
    const auto numerator = 15ULL * rate;
    // The tempo is tested for zero before it divides. At 44100 Hz, 126 beats give 661500 / 126 =
    // 5250 samples, while 120 would give 5512.5 and throws.
    if (beatsPerMinute <= 0 || numerator % static_cast<unsigned>(beatsPerMinute) != 0) {
        throw std::invalid_argument("tempo " + std::to_string(beatsPerMinute)
            + " does not give a whole number of samples per step at " + std::to_string(rate) + " Hz");
    }
    return static_cast<int>(numerator / static_cast<unsigned>(beatsPerMinute));
}

namespace {

Wave renderTrack(const Tune& tune, const Track& track, std::size_t trackIndex, std::size_t length, bool wrap)
{
    Wave wave(tune.sampleRate, length);
    const auto notes = parsePattern(track.pattern);
    const int steps = patternSteps(track.pattern);
    // An empty pattern is a silent track; returning here also keeps the remainder below from
    // dividing by zero.
    if (steps == 0) {
        return wave;
    }
    // In a tune of 256 steps a 64-step pattern plays four times, while a 48-step one would break
    // off mid-pattern and throws.
    if (tune.totalSteps() % static_cast<std::size_t>(steps) != 0) {
        throw std::invalid_argument("a pattern of " + std::to_string(steps) + " steps does not divide a tune of "
            + std::to_string(tune.totalSteps()));
    }
    const double stepSeconds = static_cast<double>(tune.samplesPerStep) / tune.sampleRate;
    const auto repeats = tune.totalSteps() / static_cast<std::size_t>(steps);
    // Adding 1 keeps the first track's seed from being zero. The seed then rises with every note,
    // so repeats of a pattern get different noise but each rendering uses the same seeds.
    std::uint64_t seed = 0xD2B74407B1CE6E93ULL * (trackIndex + 1);
    for (std::size_t round = 0; round < repeats; ++round) {
        for (const auto& note : notes) {
            const auto step = round * static_cast<std::size_t>(steps) + static_cast<std::size_t>(note.step);
            // Cut a hair before the next step so repeated notes re-attack cleanly.
            const double held = note.length * stepSeconds - 0.004;
            const auto voice = Synth::note(track.instrument, Synth::frequencyOf(note.pitch + track.transpose), held,
                note.velocity, tune.sampleRate, ++seed);
            wave.mix(voice, step * static_cast<std::size_t>(tune.samplesPerStep), static_cast<float>(track.gain), wrap);
        }
    }
    return wave;
}

// Feedback echo as a sum of taps; on a loop the taps read around the circle.
void addEcho(Wave& out, const Wave& send, std::size_t delay, double feedback, bool wrap)
{
    const std::size_t length = out.samples.size();
    double gain = 1.0;
    // A feedback of 0.35 gives taps at 0.35, 0.1225 and so on. They read the unchanged send, which
    // must be as long as out.
    for (int tap = 1; tap <= 6 && delay > 0; ++tap) {
        gain *= feedback;
        const std::size_t offset = delay * static_cast<std::size_t>(tap);
        for (std::size_t i = 0; i < length; ++i) {
            std::size_t target = i + offset;
            if (target >= length) {
                if (!wrap) {
                    // Later samples would land even further past the end, so the whole tap is
                    // finished.
                    break;
                }
                target %= length;
            }
            out.samples[target] += static_cast<float>(send.samples[i] * gain);
        }
    }
}

Wave render(const Tune& tune, float peak, std::size_t length, bool wrap)
{
    Wave mixed(tune.sampleRate, length);
    for (std::size_t index = 0; index < tune.tracks.size(); ++index) {
        const auto& track = tune.tracks[index];
        const Wave wave = renderTrack(tune, track, index, length, wrap);
        mixed.mix(wave, 0);
        if (track.echo > 0.0) {
            Wave send = wave;
            for (auto& sample : send.samples) {
                sample *= static_cast<float>(track.echo);
            }
            addEcho(mixed, send, static_cast<std::size_t>(tune.echoSteps * tune.samplesPerStep), tune.echoFeedback,
                wrap);
        }
    }
    // Scaling has to wait until all tracks and echoes are in, or their balance and the final peak
    // would be off.
    mixed.normalize(peak);
    return mixed;
}

} // namespace

Wave renderLoop(const Tune& tune, float peak)
{
    return render(tune, peak, tune.length(), true);
}

Wave renderOnce(const Tune& tune, float peak)
{
    // Room for the longest release and the echo to die away.
    double tail = 0.0;
    bool echo = false;
    for (const auto& track : tune.tracks) {
        tail = std::max(tail, track.instrument.envelope.release);
        echo = echo || track.echo > 0.0;
    }
    std::size_t length = tune.length() + static_cast<std::size_t>(tail * tune.sampleRate) + 1;
    if (echo) {
        // The 6 must match the number of taps in addEcho, or the last ones are cut off. With 3
        // echo steps of 5250 samples it adds 94500.
        length += static_cast<std::size_t>(6 * tune.echoSteps * tune.samplesPerStep);
    }
    return render(tune, peak, length, false);
}

} // namespace dz::content
