/*
 * Checks the two parsers that turn the text notation of a map into values, one for entries and
 * turning points and one for intersections. Each works on a single string and returns an optional,
 * which is empty when the text is refused. The tables pair a text with the expected outcome, and
 * the fields are compared only for accepted texts. Many rows fix how lenient the parsers are, so a
 * stricter or looser pattern shows up here.
 */
#include "traffic/RoadNotation.hpp"

#include "support/SfmlPrinters.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TurningPointParser, ReadsEntryAndTurningPointNotation)
{
    struct Case {
        std::string text;
        bool accepted;
        dz::TurningPoint point;
    };
    // Coordinates are cut towards zero, so 10.9 gives 10 and -3.9 gives -3. The direction only has
    // to begin with a known lower-case word: "upward" is read as up, while "Up" and "u p" are
    // refused. A fourth field sets the optional flag if it begins with "true"; other text there,
    // such as "yes" or "TRUE", leaves the flag off without refusing the entry. In "10,20,up true"
    // the comma is missing, so the flag stays off. The value 3e9 is refused because it doesn't fit
    // a 32-bit int, whose largest value is 2147483647.
    const std::vector<Case> cases{
        {"3,14,right", true, {{3, 14}, dz::Direction::Right, false}},
        {"12, 40, down, true", true, {{12, 40}, dz::Direction::Down, true}},
        {"10,20,up", true, {{10, 20}, dz::Direction::Up, false}},
        {" \t10 ,\n20\r, left\v,\ftrue \n", true, {{10, 20}, dz::Direction::Left, true}},
        {"10,20,left,false", true, {{10, 20}, dz::Direction::Left, false}},
        {"10.9,20.2,down", true, {{10, 20}, dz::Direction::Down, false}},
        {"3.9,-0.5,up", true, {{3, 0}, dz::Direction::Up, false}},
        {"-3.9,-12.5,up", true, {{-3, -12}, dz::Direction::Up, false}},
        {"1e1,.5e1,right", true, {{10, 5}, dz::Direction::Right, false}},
        {"10,20,upward", true, {{10, 20}, dz::Direction::Up, false}},
        {"10,20,up,yes", true, {{10, 20}, dz::Direction::Up, false}},
        {"10,20,up,", true, {{10, 20}, dz::Direction::Up, false}},
        {"10,20,up,TRUE", true, {{10, 20}, dz::Direction::Up, false}},
        {"10,20,up,trueish", true, {{10, 20}, dz::Direction::Up, true}},
        {"10,20,up true", true, {{10, 20}, dz::Direction::Up, false}},
        {"10,20,right,true,false", true, {{10, 20}, dz::Direction::Right, true}},
        {"10,20,UP", false, {}},
        {"10,20,Up", false, {}},
        {"10,20,north", false, {}},
        {"10,20,u p", false, {}},
        {"10,20", false, {}},
        {"10;20;up", false, {}},
        {"10 20 up", false, {}},
        {"up,10,20", false, {}},
        {"nan,20,up", false, {}},
        {"10,inf,up", false, {}},
        {"3e9,20,up", false, {}},
        {"", false, {}},
    };
    const dz::TurningPointParser parser;
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto point = parser.parse(testCase.text);
        // Stops the test on a mismatch, so the block below runs only for rows that were meant to
        // be accepted.
        ASSERT_EQ(point.has_value(), testCase.accepted);
        if (point) {
            EXPECT_EQ(point->position, testCase.point.position);
            EXPECT_EQ(point->direction, testCase.point.direction);
            EXPECT_EQ(point->isOptional, testCase.point.isOptional);
        }
    }
}

TEST(IntersectionParser, ReadsIntersectionNotation)
{
    using dz::IntersectionType;
    using dz::LaneSize;
    struct Case {
        std::string text;
        bool accepted;
        sf::Vector2f position;
        IntersectionType type;
        LaneSize first;
        LaneSize second;
    };
    const auto Single = LaneSize::Single;
    const auto Double = LaneSize::Double;
    // Positions keep their fractions here, as in 1.5; they are cut to whole tiles only later, when
    // the network is read. The type must match as a whole and in capitals, so "L1800", "t90" and
    // "Cross" are refused. The last lane size is looser: "singles" and "double trailing" pass
    // because they begin with a known word. Leaving out the second lane size refuses the entry.
    const std::vector<Case> cases{
        {"20,30,T90,double,single", true, {20.f, 30.f}, IntersectionType::T90, Double, Single},
        {"5,7,T90,double,single", true, {5.f, 7.f}, IntersectionType::T90, Double, Single},
        {" 1.5 , -2 , CROSS , single , double trailing", true, {1.5f, -2.f}, IntersectionType::Cross, Single, Double},
        {"0,0,L0,single,single", true, {0.f, 0.f}, IntersectionType::L0, Single, Single},
        {"0,0,L90,single,single", true, {0.f, 0.f}, IntersectionType::L90, Single, Single},
        {"0,0,L180,single,single", true, {0.f, 0.f}, IntersectionType::L180, Single, Single},
        {"0,0,L270,single,single", true, {0.f, 0.f}, IntersectionType::L270, Single, Single},
        {"0,0,T0,single,single", true, {0.f, 0.f}, IntersectionType::T0, Single, Single},
        {"0,0,T180,single,single", true, {0.f, 0.f}, IntersectionType::T180, Single, Single},
        {"0,0,T270,double,double", true, {0.f, 0.f}, IntersectionType::T270, Double, Double},
        {"0,0,T90,double,singles", true, {0.f, 0.f}, IntersectionType::T90, Double, Single},
        {"5,7,T90,double", false, {}, {}, {}, {}},
        {"5,7,X1,single,single", false, {}, {}, {}, {}},
        {"5,7,L1800,single,single", false, {}, {}, {}, {}},
        {"5,7,t90,single,single", false, {}, {}, {}, {}},
        {"5,7,Cross,single,single", false, {}, {}, {}, {}},
        {"5,7,T90,Single,single", false, {}, {}, {}, {}},
        {"5,7,T90,triple,single", false, {}, {}, {}, {}},
        {"5;7;T90;single;single", false, {}, {}, {}, {}},
        {"nan,7,T90,single,single", false, {}, {}, {}, {}},
    };
    const dz::IntersectionParser parser;
    for (const auto& testCase : cases) {
        SCOPED_TRACE("'" + testCase.text + "'");
        const auto entry = parser.parse(testCase.text);
        ASSERT_EQ(entry.has_value(), testCase.accepted);
        if (entry) {
            // The names follow the order of the parsed entry: `first` and `second` are the lane
            // sizes as written, and swapping them would still compile.
            const auto& [position, type, first, second] = *entry;
            EXPECT_EQ(position, testCase.position);
            EXPECT_EQ(type, testCase.type);
            EXPECT_EQ(first, testCase.first);
            EXPECT_EQ(second, testCase.second);
        }
    }
}

} // namespace
