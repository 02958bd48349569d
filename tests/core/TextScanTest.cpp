/*
 * Checks the hand-written scanners that pick script positions, names and closing characters out of
 * text. Each works on a text and an index, and the runs and findWithin also stop at a limit, so
 * huge input cannot make them read on without end. Results are indices into the text, or an empty
 * optional when nothing fits.
 */
#include "core/TextScan.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace scan = dz::scan;

TEST(TextScan, FindsTheFirstScriptPositionWithItsLine)
{
    struct Case {
        std::string text;
        // Index of the '.' in ".lua": in "lua/Hospital.lua:12: boom" it is 4 + 8 = 12.
        std::optional<std::size_t> dot;
        int line;
    };
    const std::vector<Case> cases{
        {"lua/Hospital.lua:12: boom", 12, 12},
        {"x.lua:3 no, then y.lua:45: yes", 18, 45},
        {"a.lua:: none", std::nullopt, 0},
        {"a.lua:1:2: none", std::nullopt, 0},
        {"a.lua:1234567890: too many digits", std::nullopt, 0},
        {"a.lua:7:", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        const auto found = scan::findLinePosition(entry.text);
        ASSERT_EQ(found.has_value(), entry.dot.has_value());
        if (found) {
            EXPECT_EQ(found->dot, *entry.dot);
            EXPECT_EQ(found->line, entry.line);
            // The position's end lies just past the colon and space after the number, which is why
            // "a.lua:7:" with no space is no match.
            EXPECT_EQ(entry.text.substr(found->end - 2, 2), ": ");
        }
    }
}

TEST(TextScan, RunsStopAtTheirEndOrAtTheirLimit)
{
    const std::string text = "  name.lua: rest";
    // The name fills indices 2 to 9. Forward gives the index after it, 10, and backward from there
    // gives its first, 2; a limit of 3 stops them at 5 and 7.
    EXPECT_EQ(scan::runForward(text, 2, scan::inFileName), 10u);
    EXPECT_EQ(scan::runBackward(text, 10, scan::inFileName), 2u);
    EXPECT_EQ(scan::runForward(text, 2, scan::inFileName, 3), 5u);
    EXPECT_EQ(scan::runBackward(text, 10, scan::inFileName, 3), 7u);
    // A start beyond the text comes back unchanged.
    EXPECT_EQ(scan::runForward(text, 100, scan::inPath), 100u);
    const std::string longPath(100000, 'a');
    EXPECT_EQ(scan::runForward(longPath, 0, scan::inPath), scan::MaxToken);
    EXPECT_EQ(scan::runBackward(longPath, longPath.size(), scan::inPath), longPath.size() - scan::MaxToken);
}

TEST(TextScan, AClosingCharacterIsLookedForOnlyWithinItsReach)
{
    EXPECT_EQ(scan::findWithin("play(x)", 5, ')'), 6u);
    // Three line breaks are still within reach; the fourth, in the next case, ends the search.
    EXPECT_EQ(scan::findWithin("play(x\n\n\ny)", 5, ')'), 10u);
    EXPECT_EQ(scan::findWithin("play(x\n\n\n\ny)", 5, ')'), std::nullopt);
    EXPECT_EQ(scan::findWithin("play(x" + std::string(5000, ' ') + ")", 5, ')'), std::nullopt);
    // The limits in braces replace the default reach: 50 spaces are more than the 40 characters
    // allowed.
    EXPECT_EQ(scan::findWithin("play(x" + std::string(50, ' ') + ")", 5, ')', {40, 3}), std::nullopt);
    EXPECT_EQ(scan::findWithin("play(x", 50, ')'), std::nullopt);
}

// Inputs that once took the standard regular expressions down with them: the
// scanners read them in bounded steps and give their answer.
TEST(TextScan, HugeInputsAreReadWithoutRecursion)
{
    const std::string longWord(1'000'000, 'a');
    EXPECT_EQ(scan::findLinePosition("lua/" + longWord + ".lua:3: x")->line, 3);
    EXPECT_EQ(scan::findLinePosition(longWord + ":" + longWord), std::nullopt);
    std::string manyLines = "-- Audio.Sound.play(x";
    for (int line = 0; line < 500; ++line) {
        manyLines += "\nlocal value = " + std::to_string(line);
    }
    // Index 20 is the 'x' just after the opening bracket. The text holds no ')' at all, so the
    // search has to give up by itself.
    EXPECT_EQ(scan::findWithin(manyLines, 20, ')'), std::nullopt);
}

} // namespace
