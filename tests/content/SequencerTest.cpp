/*
 * Pins down how patterns written as text become notes and then samples: parsing and its errors,
 * the way back from pitches to text, tempo arithmetic and rendering. The rendering tests share one
 * small tune whose last note rings past the end; renderLoop must fold that ring into the start,
 * while renderOnce must add room for it. Malformed patterns and tempos must throw
 * std::invalid_argument, a note beyond a writer's steps std::out_of_range.
 */
#include "kit/Sequencer.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using dz::content::Instrument;
using dz::content::noteName;
using dz::content::parsePattern;
using dz::content::PatternWriter;
using dz::content::renderLoop;
using dz::content::renderOnce;
using dz::content::Track;
using dz::content::Tune;
using dz::content::Waveform;

TEST(Sequencer, ParsesNotesChordsHoldsAndHits)
{
    // Steps count from 0 and the bar line takes none, so F#3 falls on step 3 and the chord on step
    // 5. Octave 4 starts at 60, which puts F#3 at 48 + 6 = 54. The plain hit x takes the pitch 50
    // passed in.
    const auto notes = parsePattern("C4 - . F#3! | Bb2? C4+E4+G4 - x X o", 50);
    ASSERT_EQ(notes.size(), 9u);
    EXPECT_EQ(notes[0].pitch, 60);
    EXPECT_EQ(notes[0].length, 2);
    EXPECT_EQ(notes[1].step, 3);
    EXPECT_EQ(notes[1].pitch, 54);
    EXPECT_DOUBLE_EQ(notes[1].velocity, 1.0);
    EXPECT_EQ(notes[2].pitch, 46);
    EXPECT_DOUBLE_EQ(notes[2].velocity, 0.5);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(notes[static_cast<std::size_t>(i)].step, 5);
        EXPECT_EQ(notes[static_cast<std::size_t>(i)].length, 2); // the hold lengthens the whole chord
    }
    EXPECT_EQ(notes[5].pitch, 67);
    EXPECT_EQ(notes[6].pitch, 50);
    EXPECT_EQ(notes[6].step, 7);
    EXPECT_DOUBLE_EQ(notes[7].velocity, 1.0);
    EXPECT_LT(notes[8].velocity, notes[6].velocity);
    EXPECT_EQ(dz::content::patternSteps("C4 - . | x"), 4);
}

TEST(Sequencer, RejectsMalformedTokensNamingThem)
{
    // A hold needs a sounding note before it: "- C4" has none yet, and in "C4 . -" the rest has
    // already ended it.
    for (const std::string pattern : {"H4", "C", "C44", "- C4", "C4 . -", "Cx4", "c4"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(parsePattern(pattern), std::invalid_argument);
    }
    try {
        parsePattern("C4 D4 Q9");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'Q9' at step 2"), std::string::npos);
    }
}

TEST(Sequencer, NoteNamesReadBackAsTheSamePitch)
{
    PatternWriter writer(4);
    for (int pitch = 12; pitch < 108; ++pitch) {
        EXPECT_EQ(parsePattern(noteName(pitch)).at(0).pitch, pitch) << noteName(pitch);
    }
    writer.chord(0, {60, 64}, 2, '!');
    writer.hit(3, 'X');
    EXPECT_EQ(writer.text(), "C4!+E4! - . X");
    EXPECT_THROW(writer.note(4, 60), std::out_of_range);
}

TEST(Sequencer, TemposMustGiveWholeSamplesPerStep)
{
    // A step is a quarter of a beat: 44100 * 60 / (126 * 4) = 5250. At 120 the result would be
    // 5512.5, which is refused rather than rounded.
    EXPECT_EQ(Tune::samplesPerStepAt(44100, 126), 5250);
    EXPECT_EQ(Tune::samplesPerStepAt(44100, 150), 4410);
    EXPECT_THROW(Tune::samplesPerStepAt(44100, 120), std::invalid_argument);
    EXPECT_THROW(Tune::samplesPerStepAt(44100, 0), std::invalid_argument);
}

Tune tuneWithLastNoteRinging()
{
    Instrument voice;
    voice.waveform = Waveform::Sine;
    voice.envelope = {0.001, 0.0, 1.0, 0.2}; // a long release past the loop's end
    Tune tune;
    tune.sampleRate = 8000;
    // Four steps of 1000 samples make a loop of 4000. The note starts at 3000, and its release of
    // 0.2 s runs 1600 samples past the end.
    tune.samplesPerStep = 1000;
    tune.stepsPerBar = 4;
    tune.bars = 1;
    tune.tracks.push_back({voice, ". . . A4", 1.0, 0, 0.0});
    return tune;
}

TEST(Sequencer, LoopCarriesTailsAcrossTheSeam)
{
    const auto loop = renderLoop(tuneWithLastNoteRinging(), 0.5F);
    ASSERT_EQ(loop.samples.size(), 4000u);
    EXPECT_NEAR(loop.peak(), 0.5F, 1e-6);
    // The release of the note on the last step sounds at the loop's start...
    double start = 0.0;
    for (std::size_t i = 0; i < 400; ++i) {
        start += std::fabs(loop.samples[i]);
    }
    EXPECT_GT(start / 400.0, 0.05);
    // ...continuing the waveform: no jump at the seam bigger than a normal step.
    double largestStep = 0.0;
    for (std::size_t i = 1; i < loop.samples.size(); ++i) {
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(loop.samples[i] - loop.samples[i - 1])));
    }
    EXPECT_LE(std::fabs(loop.samples.front() - loop.samples.back()), largestStep);

    const auto once = renderOnce(tuneWithLastNoteRinging(), 0.5F);
    EXPECT_GT(once.samples.size(), 4000u + 1500u); // room for the whole release
    EXPECT_FLOAT_EQ(once.samples.front(), 0.0F);
}

TEST(Sequencer, PatternsMustDivideTheTune)
{
    auto tune = tuneWithLastNoteRinging();
    tune.tracks.front().pattern = "A4 . .";
    EXPECT_THROW(renderLoop(tune, 0.5F), std::invalid_argument);
    tune.tracks.front().pattern = "A4 .";
    EXPECT_NO_THROW(renderLoop(tune, 0.5F)); // repeated twice
}

} // namespace
