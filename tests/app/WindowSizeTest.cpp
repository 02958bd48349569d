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
        {"", false, 0, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto size = dz::parseWindowSize(testCase.text);
        ASSERT_EQ(size.has_value(), testCase.accepted);
        if (size) {
            EXPECT_EQ(size->width, testCase.width);
            EXPECT_EQ(size->height, testCase.height);
        }
    }
}

} // namespace
