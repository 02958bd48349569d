#include "core/PadFileSource.hpp"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/Fifo.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

namespace {

// A pad's state in one line, for comparing: "connected 'name' stick X,Y pad X,Y buttons 0 7".
std::string describe(const dz::PadState& state)
{
    // The other fields are left out for a disconnected pad, so these comparisons do not depend on
    // what a failed read leaves in them.
    if (!state.connected) {
        return "disconnected";
    }
    std::ostringstream text;
    text << "connected '" << state.name << "' stick " << state.stickX << "," << state.stickY << " pad " << state.padX
         << "," << state.padY << " buttons";
    // Buttons are listed by index in ascending order, whatever order the file names them in; with
    // none held the text ends at "buttons".
    for (std::size_t button = 0; button < state.buttons.size(); ++button) {
        if (state.buttons[button]) {
            text << " " << button;
        }
    }
    return text.str();
}

std::string readOnce(dz::PadFileSource& source)
{
    // A fresh state for each read: the source has to fill it in completely even when the file has
    // not changed, and nothing from an earlier read can show through.
    dz::PadState state;
    source.read(state);
    return describe(state);
}

// Puts `text` in place of the file at `path` in one step, as a test driving
// the game should.
void replace(const dz::test::TempDir& folder, const std::string& name, const std::string& text)
{
    // The new text goes to a second file in the same folder, because a rename within one file
    // system swaps the file in atomically. A reader sees the old line or the new one, never half
    // of one.
    folder.write(name + ".new", text);
    std::filesystem::rename((folder / (name + ".new")).string(), (folder / name).string());
}

TEST(PadFileSource, ReadsTheLineItDocuments)
{
    struct Case {
        std::string file;
        std::string state;
    };
    // Fields may come in any order and may be left out, which leaves zeros, an empty name and no
    // buttons. Spaces, tabs and a carriage return separate fields, quotes let a name contain
    // spaces, and reading stops at the end of the first line.
    const std::vector<Case> cases{
        {"disconnected\n", "disconnected"},
        {"connected", "connected '' stick 0,0 pad 0,0 buttons"},
        {"connected name=\"Test Pad\" stick=0,100 pad=0,0 buttons=0,7\n",
            "connected 'Test Pad' stick 0,100 pad 0,0 buttons 0 7"},
        {"connected buttons=31 pad=-100,-50.5 name=Solo", "connected 'Solo' stick 0,0 pad -100,-50.5 buttons 31"},
        {"  connected\tstick=-100,100   buttons= \r\nwhatever follows is not read\n",
            "connected '' stick -100,100 pad 0,0 buttons"},
        {"connected name=\"\" stick=12.25,-0.5", "connected '' stick 12.25,-0.5 pad 0,0 buttons"},
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line.file);
        dz::test::LogCapture log("Gamepad");
        dz::test::TempDir folder;
        dz::PadFileSource source(folder.write("pad", line.file).string());
        EXPECT_EQ(readOnce(source), line.state);
        // A good line is silent, so no message at any level is expected.
        EXPECT_EQ(log.text(), "");
    }
}

TEST(PadFileSource, AMalformedLineReadsAsNoPadAndSaysWhyOnce)
{
    struct Case {
        std::string file;
        std::string why;
    };
    // Each row breaks one rule, and the reason quotes the offending part. "nan" is accepted as a
    // number and then fails the range check, while "left" is already refused as a number. For
    // "0,101" only the second value is named, since 0 is in range.
    const std::vector<Case> cases{
        {"", "the file is empty"},
        {"\n", "the file is empty"},
        {"plugged", "expected 'connected' or 'disconnected', found 'plugged'"},
        {"disconnected now", "nothing may follow 'disconnected', found 'now'"},
        {"connected stick=0", "stick needs X,Y, not '0'"},
        {"connected stick=0,101", "stick: 101 is outside -100 to 100"},
        {"connected stick=nan,0", "stick: nan is outside -100 to 100"},
        {"connected pad=left,0", "pad: 'left' is not a number"},
        {"connected pad=1,", "pad: '' is not a number"},
        {"connected buttons=32", "buttons: '32' is not a button from 0 to 31"},
        {"connected buttons=1,,2", "buttons: '' is not a button from 0 to 31"},
        {"connected buttons=-1", "buttons: '-1' is not a button from 0 to 31"},
        {"connected buttons=1,", "buttons: a comma with no button after it"},
        {"connected name=\"Test Pad", "the name has no closing quote"},
        {"connected name=\"A\"B", "the name's closing quote must be followed by a space"},
        {"connected colour=red", "unknown field 'colour'"},
        {"connected stick=0,0 stick=1,1", "'stick' is given twice"},
        {"connected stick 0,0", "'stick' is not a field=value"},
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line.file);
        dz::test::LogCapture log("Gamepad");
        dz::test::TempDir folder;
        const auto path = folder.write("pad", line.file).string();
        dz::PadFileSource source(path);
        // Three reads stand for three frames: each has to answer "disconnected", but only the
        // first may log.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(readOnce(source), "disconnected");
        }
        EXPECT_EQ(log.at("warning"),
            std::vector<std::string>{fmt::format("pad file '{}': {}; the pad reads as disconnected", path, line.why)});
        // Counts the lines of every level, so the repeated reads may not log at a lower level
        // either.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(PadFileSource, AMissingFileIsNoPadUntilItComes)
{
    dz::test::LogCapture log("Gamepad");
    dz::test::TempDir folder;
    const auto path = (folder / "pad").string();
    dz::PadFileSource source(path);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(readOnce(source), "disconnected");
    }
    EXPECT_EQ(log.at("warning"),
        std::vector<std::string>{fmt::format(
            "pad file '{}': cannot be read: No such file or directory; the pad reads as disconnected", path)});

    // The source stays the same object throughout: it has to notice a file that appears after it
    // was created, and then one that disappears.
    replace(folder, "pad", "connected buttons=1");
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 1");
    std::filesystem::remove(path);
    EXPECT_EQ(readOnce(source), "disconnected");
    // The same problem again after the file read well is worth telling again.
    EXPECT_EQ(log.at("warning").size(), 2u);
}

TEST(PadFileSource, EachNewProblemIsToldAndAGoodLineEndsIt)
{
    dz::test::LogCapture log("Gamepad");
    dz::test::TempDir folder;
    // Expected warnings along the way: x is told, y is told as a new problem, and reading y again
    // adds nothing. The good line then clears the memory, so y is told a second time, which makes
    // three.
    dz::PadFileSource source(folder.write("pad", "connected x=1").string());
    readOnce(source);
    replace(folder, "pad", "connected y=1");
    readOnce(source);
    readOnce(source);
    // The trailing space makes this a changed file with the same problem, so it is read again but
    // not reported again. What counts is the problem, not the file's text.
    replace(folder, "pad", "connected y=1 ");
    readOnce(source);
    replace(folder, "pad", "connected");
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons");
    replace(folder, "pad", "connected y=1");
    EXPECT_EQ(readOnce(source), "disconnected");
    const auto warnings = log.at("warning");
    // Stops the test here if the count is wrong, because the lines below index the list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("unknown field 'x'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("unknown field 'y'"), std::string::npos) << warnings[1];
    EXPECT_EQ(warnings[2], warnings[1]);
}

TEST(PadFileSource, ReadsTheFileAgainOnlyWhenItChanges)
{
    dz::test::TempDir folder;
    const auto path = folder.write("pad", "connected buttons=1").string();
    dz::PadFileSource source(path);
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 1");

    // Replaced by rename: another file, whatever its size and time.
    replace(folder, "pad", "connected buttons=2");
    // The new line is exactly as long as the old one, so the length alone could not have given the
    // change away.
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 2");

    // Written in place with another length.
    folder.write("pad", "connected buttons=3,4");
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 3 4");

    // Written in place with the same length and its old time put back: to a
    // reader that only looks at the file's stat, nothing happened.
    const auto stamp = std::filesystem::last_write_time(path);
    folder.write("pad", "connected buttons=5,6");
    std::filesystem::last_write_time(path, stamp);
    // The old buttons are the expected answer here: it shows that the source relies on the file's
    // stat and does not read the contents on each call.
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 3 4");

    // A new time alone is enough.
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(1));
    // The contents are still those written above; only the time moved, and that makes the source
    // read the 5 and 6 it had passed over.
    EXPECT_EQ(readOnce(source), "connected '' stick 0,0 pad 0,0 buttons 5 6");
}

TEST(PadFileSource, KeepsTheNameInTheStateItIsGivenFromReadToRead)
{
    dz::test::TempDir folder;
    dz::PadFileSource source(folder.write("pad", "connected name=\"A Pad With A Long Name\" stick=0,-100").string());
    // One state is kept for all reads, unlike in readOnce(), as its name's storage is what is
    // being watched.
    dz::PadState state;
    source.read(state);
    // The name has 22 characters, more than the 15 that libstdc++ stores inside the string itself,
    // so it lives on the heap and a new allocation could show as another address. The pointer is
    // only compared, never read through.
    const auto* storage = state.name.data();
    for (int frame = 0; frame < 3; ++frame) {
        source.read(state);
    }
    EXPECT_EQ(state.name, "A Pad With A Long Name");
    EXPECT_FLOAT_EQ(state.stickY, -100.f);
    EXPECT_EQ(state.name.data(), storage) << "the name was allocated anew on a read that changed nothing";
}

// A FIFO blocks open() until a writer comes; a device such as /dev/zero never
// ends. Neither is read: the pad is disconnected and the log says why, once.
TEST(PadFileSource, WhatIsNoRegularFileIsNoPadAndIsNeverOpened)
{
    dz::test::TempDir folder;
    const auto fifo = (folder / "pad").string();
    ASSERT_TRUE(dz::test::makeFifo(fifo));
    for (const auto& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        dz::test::LogCapture log("Gamepad");
        dz::PadFileSource source(path);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(readOnce(source), "disconnected");
        }
        EXPECT_EQ(log.at("warning"),
            std::vector<std::string>{
                fmt::format("pad file '{}': is not a regular file; the pad reads as disconnected", path)});
    }
}

// A file that grows without a newline: only the first LongestLine bytes
// are read, and the log quotes a short excerpt, so a line that keeps growing
// is told about a bounded number of times in a bounded number of bytes.
TEST(PadFileSource, ALineThatKeepsGrowingIsReadAndToldInBoundedPieces)
{
    dz::test::LogCapture log("Gamepad");
    dz::test::TempDir folder;
    const auto path = (folder / "pad").string();
    dz::PadFileSource source(path);
    std::string line = "connected name=";
    // From a short line to ten times the longest read, in place, as a
    // runaway writer would.
    for (std::size_t length = 100; length <= 10 * dz::PadFileSource::LongestLine; length += 100) {
        line.resize(length, 'x');
        folder.write("pad", line + " junk");
        EXPECT_EQ(readOnce(source), "disconnected");
    }
    const auto warnings = log.at("warning");
    std::size_t bytes = 0;
    for (const auto& warning : warnings) {
        bytes += warning.size();
        EXPECT_LE(warning.size(), 300u) << warning.substr(0, 300);
    }
    // A field=value error quoting the line, and then the line too long.
    EXPECT_LE(warnings.size(), 3u);
    EXPECT_LE(bytes, 1000u);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), fmt::format("pad file '{}': the first line is longer than {} bytes; the pad reads as "
                                           "disconnected",
                                   path, dz::PadFileSource::LongestLine));
}

TEST(PadFileSource, ALongFirstLineIsTooLongButWhatFollowsItIsNotRead)
{
    dz::test::TempDir folder;
    const std::string good = "connected buttons=4";
    const auto padded = good + std::string(dz::PadFileSource::LongestLine - good.size(), ' ');
    dz::PadFileSource fits(folder.write("fits", padded + "\n" + std::string(100000, 'x')).string());
    EXPECT_EQ(readOnce(fits), "connected '' stick 0,0 pad 0,0 buttons 4");
    dz::test::LogCapture log("Gamepad");
    dz::PadFileSource over(folder.write("over", padded + " \n").string());
    EXPECT_EQ(readOnce(over), "disconnected");
    EXPECT_EQ(log.at("warning").size(), 1u);
}

} // namespace
