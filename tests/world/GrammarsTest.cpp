/*
 * Feeds strings to the two number-list parsers and checks which are accepted and what comes out.
 * Both need their numbers separated by commas, allow whitespace around each, ignore whatever
 * follows the last one, and return an empty optional on failure instead of throwing.
 */
#include "world/Grammars.hpp"

#include "support/SfmlPrinters.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(FloatRectParser, ReadsCornersAndFollowsTheNumberRules)
{
    struct Case {
        std::string text;
        bool accepted;
        sf::FloatRect rect;
    };
    // The text holds two corners, the result a corner and a size: 2,3,5,7 gives 5 - 2 = 3 by 7 - 3
    // = 4. Corners are not put in order, so sizes can be negative and callers must cope. A digit
    // on one side of the point is enough, but a lone point is no number. Words for NaN and
    // infinity are refused, as is 1e40, which does not fit a float. In "4nan" the 4 is complete
    // and the rest is trailing text.
    const std::vector<Case> cases{
        {"1, 2 ,3,4 and some words", true, {1.f, 2.f, 2.f, 2.f}},
        {"2,3,5,7", true, {2.f, 3.f, 3.f, 4.f}},
        {"5,7,2,3", true, {5.f, 7.f, -3.f, -4.f}},
        {" \t1,\n2 ,\v3\f,\r4 \n", true, {1.f, 2.f, 2.f, 2.f}},
        {"+1.5,-2.,.5,1e1", true, {1.5f, -2.f, -1.f, 12.f}},
        {"0.25E+1,1.5e-1,2.5,-0", true, {2.5f, 0.15f, 0.f, -0.15f}},
        {"1,2,3,4,5", true, {1.f, 2.f, 2.f, 2.f}},
        {"1,2,3,4nan", true, {1.f, 2.f, 2.f, 2.f}},
        {"1,2,3", false, {}},
        {"1;2;3;4", false, {}},
        {"1 2 3 4", false, {}},
        {"1,,2,3,4", false, {}},
        {"", false, {}},
        {"   ", false, {}},
        {"nan,0,0,0", false, {}},
        {"NaN,0,0,0", false, {}},
        {"inf,0,0,0", false, {}},
        {"-inf,0,0,0", false, {}},
        {"0,0,0,infinity", false, {}},
        {"1e40,0,0,0", false, {}},
        {"- 1,2,3,4", false, {}},
        {"1 .5,2,3,4", false, {}},
        {".,1,2,3", false, {}},
        {"a,1,2,3", false, {}},
    };
    const dz::FloatRectParser parser;
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto rect = parser.parse(testCase.text);
        ASSERT_EQ(rect.has_value(), testCase.accepted);
        if (rect) {
            EXPECT_FLOAT_EQ(rect->left, testCase.rect.left);
            EXPECT_FLOAT_EQ(rect->top, testCase.rect.top);
            EXPECT_FLOAT_EQ(rect->width, testCase.rect.width);
            EXPECT_FLOAT_EQ(rect->height, testCase.rect.height);
        }
    }
}

TEST(FloatRectParser, StopsAtTheEndOfTheGivenRange)
{
    const std::string text = "1,2,3,45";
    // The end pointer leaves out the final 5, so the last number is 4 and the height 4 - 2 = 2.
    // Reading on would give 45 - 2 = 43.
    const auto rect = dz::FloatRectParser{}.parse(text.data(), text.data() + 7);
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->height, 2.f);
}

TEST(VectorFloatParser, ReadsTwoNumbers)
{
    struct Case {
        std::string text;
        bool accepted;
        sf::Vector2f vector;
    };
    // A third number counts as trailing text, so "1,2,3" is accepted as (1, 2).
    const std::vector<Case> cases{
        {"3.5, -2", true, {3.5f, -2.f}},
        {"  1 ,2 trailing", true, {1.f, 2.f}},
        {"1,2,3", true, {1.f, 2.f}},
        {"5.,.5", true, {5.f, 0.5f}},
        {"3", false, {}},
        {"3;4", false, {}},
        {"3 4", false, {}},
        {"inf,1", false, {}},
        {"1,nan", false, {}},
        {"x,1", false, {}},
    };
    const dz::VectorFloatParser parser;
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto vector = parser.parse(testCase.text);
        ASSERT_EQ(vector.has_value(), testCase.accepted);
        if (vector) {
            EXPECT_FLOAT_EQ(vector->x, testCase.vector.x);
            EXPECT_FLOAT_EQ(vector->y, testCase.vector.y);
        }
    }
}

} // namespace
