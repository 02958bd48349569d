/*
 * Compares the points that makeIntersection returns with tables written out by hand. Each table
 * row gives a shape, its two lane sizes and the expected points. The points are compared as whole
 * vectors, so their order counts as well as their content: upper row before lower row, left before
 * right. When a row fails, the trace names its shape and lanes, and describe lists the points that
 * were computed.
 */
#include "traffic/Intersection.hpp"

#include "support/SfmlPrinters.hpp"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using dz::IntersectionType;
using dz::LaneSize;
using dz::TurningPoint;

// Names for the last field of a TurningPoint, isOptional, so that the tables read as words instead
// of bare true and false.
constexpr bool Forced = false;
constexpr bool Optional = true;

std::string describe(const std::vector<TurningPoint>& points)
{
    std::ostringstream text;
    for (const auto& point : points) {
        text << "(" << point.position.x << ", " << point.position.y << ") [" << point.direction << "] "
             << (point.isOptional ? "optional; " : "forced; ");
    }
    return text.str();
}

TEST(Intersection, ExpandsEveryShapeIntoItsCornerPoints)
{
    struct Case {
        IntersectionType type;
        LaneSize first;
        LaneSize second;
        std::vector<TurningPoint> points;
    };
    const auto Single = LaneSize::Single;
    const auto Double = LaneSize::Double;
    // Corner tiles of an intersection at (10, 20): with single lanes the
    // right column is 11 and the lower row 21; a double first lane moves the
    // lower row to 22, a double second lane the right column to 12.
    const std::vector<Case> cases{
        {IntersectionType::L0, Single, Single, {{{11, 20}, 1, Forced}, {{10, 21}, 8, Forced}}},
        {IntersectionType::L90, Single, Single, {{{10, 20}, 2, Forced}, {{11, 21}, 8, Forced}}},
        {IntersectionType::L180, Single, Single, {{{11, 20}, 4, Forced}, {{10, 21}, 2, Forced}}},
        {IntersectionType::L270, Single, Single, {{{10, 20}, 4, Forced}, {{11, 21}, 1, Forced}}},
        {IntersectionType::T0, Single, Single,
            {{{10, 20}, 2, Optional}, {{11, 20}, 4, Forced}, {{10, 21}, 2, Optional}, {{11, 21}, 8, Optional}}},
        {IntersectionType::T90, Single, Single,
            {{{10, 20}, 4, Optional}, {{11, 20}, 4, Optional}, {{10, 21}, 2, Optional}, {{11, 21}, 1, Forced}}},
        {IntersectionType::T180, Single, Single,
            {{{10, 20}, 4, Optional}, {{11, 20}, 1, Optional}, {{10, 21}, 8, Forced}, {{11, 21}, 1, Optional}}},
        {IntersectionType::T270, Single, Single,
            {{{10, 20}, 2, Forced}, {{11, 20}, 1, Optional}, {{10, 21}, 8, Optional}, {{11, 21}, 8, Optional}}},
        {IntersectionType::Cross, Single, Single,
            {{{10, 20}, 6, Optional}, {{11, 20}, 5, Optional}, {{10, 21}, 10, Optional}, {{11, 21}, 9, Optional}}},
        {IntersectionType::L0, Double, Double, {{{12, 20}, 1, Forced}, {{10, 22}, 8, Forced}}},
        {IntersectionType::L270, Double, Double, {{{10, 20}, 4, Forced}, {{12, 22}, 1, Forced}}},
        {IntersectionType::T90, Double, Double,
            {{{10, 20}, 4, Optional}, {{12, 20}, 4, Optional}, {{10, 22}, 2, Optional}, {{12, 22}, 1, Forced}}},
        {IntersectionType::Cross, Double, Single,
            {{{10, 20}, 6, Optional}, {{11, 20}, 5, Optional}, {{10, 22}, 10, Optional}, {{11, 22}, 9, Optional}}},
        {IntersectionType::Cross, Single, Double,
            {{{10, 20}, 6, Optional}, {{12, 20}, 5, Optional}, {{10, 21}, 10, Optional}, {{12, 21}, 9, Optional}}},
        {IntersectionType::T0, Double, Single,
            {{{10, 20}, 2, Optional}, {{11, 20}, 4, Forced}, {{10, 22}, 2, Optional}, {{11, 22}, 8, Optional}}},
        {static_cast<IntersectionType>(9), Single, Single, {}},
        {static_cast<IntersectionType>(42), Double, Double, {}},
    };
    // In the Cross rows each direction value is the sum of two single ones: 6 = 4 + 2, 5 = 4 + 1,
    // 10 = 8 + 2 and 9 = 8 + 1, so every corner offers two ways. The last two rows cast 9 and 42,
    // which stand for none of the shapes above, and expect an empty list instead of an exception.
    for (const auto& testCase : cases) {
        // Printing the shape and lanes as numbers also works for the two cast values, which have
        // no name to print.
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<unsigned>(testCase.type) << " lanes "
                                          << static_cast<unsigned>(testCase.first) << "/"
                                          << static_cast<unsigned>(testCase.second));
        const auto points = dz::makeIntersection({10, 20}, testCase.type, testCase.first, testCase.second);
        EXPECT_EQ(points, testCase.points) << describe(points);
    }
}

// Both lanes are double, so the right column is 5 + 2 = 7 and the lower row is 5 + 2 = 7. An L0
// has points only at its upper right and lower left corners, here (7, 5) and (5, 7).
TEST(Intersection, DoubleLanesAtFiveFiveGiveTheSpreadOutLShape)
{
    const auto points = dz::makeIntersection({5, 5}, IntersectionType::L0, LaneSize::Double, LaneSize::Double);
    // The parentheses around the vector keep the commas inside its braces from being read as
    // separators between the macro's arguments.
    EXPECT_EQ(points, (std::vector<TurningPoint>{{{7, 5}, 1, Forced}, {{5, 7}, 8, Forced}})) << describe(points);
}

} // namespace
