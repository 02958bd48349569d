/*
 * Runs tables of cases through the window size parser and the comparison with a largest size,
 * naming the current case when one fails.
 */
#include "app/WindowSize.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WindowSize, AcceptsAndRejectsAsTheCommandLineExpects)
{
    struct Case {
        std::string text;
        bool accepted;
        int width;
        int height;
    };
    // Widths run from 480 to 16384 and heights from 320 to 16384, both ends included. Spaces
    // around the x and anything after the height are tolerated, so "800x600junk" gives 800 by 600.
    // A width of 99999999999 does not fit an int and must be refused, not wrapped.
    const std::vector<Case> cases{
        {"1024 x 768", true, 1024, 768},
        {"  1024x768", true, 1024, 768},
        {"480x320", true, 480, 320},
        {"800x600junk", true, 800, 600},
        {"800x600 ", true, 800, 600},
        {"+800x600", true, 800, 600},
        {"1024X768", false, 0, 0},
        {"479x600", false, 0, 0},
        {"800x319", false, 0, 0},
        {"-800x600", false, 0, 0},
        {"800x-600", false, 0, 0},
        {"800", false, 0, 0},
        {"x600", false, 0, 0},
        {"99999999999x600", false, 0, 0},
        {"16384x16384", true, 16384, 16384},
        {"16385x600", false, 0, 0},
        {"800x16385", false, 0, 0},
        {"32767x32767", false, 0, 0},
        {"100000x100000", false, 0, 0},
        {"2147483647x600", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto size = dz::parseWindowSize(testCase.text);
        ASSERT_EQ(size.has_value(), testCase.accepted);
        // Refused texts have no size to read, so their zeros in the table are placeholders.
        if (size) {
            EXPECT_EQ(size->width, testCase.width);
            EXPECT_EQ(size->height, testCase.height);
        }
    }
}

TEST(WindowSize, FitsWithinComparesEachSide)
{
    struct Case {
        dz::WindowSize size;
        dz::WindowSize largest;
        bool fits;
    };
    // Equal sides still fit. Each side has its own limit: 800x4097 fails in 8192x4096 on height
    // alone.
    const std::vector<Case> cases{
        {{8192, 8192}, {8192, 8192}, true},
        {{8193, 600}, {8192, 8192}, false},
        {{800, 4097}, {8192, 4096}, false},
        {{4096, 800}, {8192, 4096}, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << testCase.size.width << "x" << testCase.size.height << " in "
                                          << testCase.largest.width << "x" << testCase.largest.height);
        EXPECT_EQ(dz::fitsWithin(testCase.size, testCase.largest), testCase.fits);
    }
}

} // namespace
