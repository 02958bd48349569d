/*
 * Checks how JSON objects become SFML vectors and rectangles. There are two routes: dz::readVector
 * and dz::readRect write into a value the caller already holds, while the JSON library's get and
 * get_to reach the same conversion from its side. The first two tests settle what a missing key
 * leaves behind, and the later ones settle which numbers convert and which exception refuses the
 * rest.
 */
#include "world/JsonReaders.hpp"

#include "support/SfmlPrinters.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(JsonReaders, MissingKeysKeepThePreviousComponents)
{
    struct Case {
        std::string text;
        sf::Vector2f expected;
    };
    const std::vector<Case> cases{
        {R"({"x": 3, "y": -4.5})", {3.f, -4.5f}},
        {R"({"x": 3})", {3.f, 8.f}},
        {R"({"y": 2})", {7.f, 2.f}},
        {R"({})", {7.f, 8.f}},
        {R"({"z": 1})", {7.f, 8.f}},
        {R"([1, 2])", {7.f, 8.f}},
        {R"("1, 2")", {7.f, 8.f}},
        {R"(5)", {7.f, 8.f}},
        {R"(null)", {7.f, 8.f}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // The start values 7 and 8 occur in none of the inputs, so a component left alone can be
        // told from one that was read: {"x": 3} has to end as (3, 8).
        sf::Vector2f vector(7.f, 8.f);
        dz::readVector(json::parse(testCase.text), vector);
        EXPECT_EQ(vector, testCase.expected);
        sf::Vector2f viaLibrary(7.f, 8.f);
        json::parse(testCase.text).get_to(viaLibrary);
        EXPECT_EQ(viaLibrary, testCase.expected);
    }
}

TEST(JsonReaders, GetStartsFromZero)
{
    // Unlike get_to, get makes its own value first, so a missing key leaves zero instead of an
    // earlier component.
    EXPECT_EQ(json::parse(R"({"y": 2})").get<sf::Vector2f>(), sf::Vector2f(0.f, 2.f));
    EXPECT_EQ(json::parse(R"({"height": 9})").get<sf::Rect<unsigned>>(), sf::Rect<unsigned>(0, 0, 0, 9));
}

TEST(JsonReaders, ConvertsToTheComponentType)
{
    sf::Vector2i integers;
    dz::readVector(json::parse(R"({"x": 3.9, "y": -2.5})"), integers);
    // Fractions are cut toward zero and not rounded down: -2.5 gives -2, not -3.
    EXPECT_EQ(integers, sf::Vector2i(3, -2));

    sf::Vector2u naturals;
    dz::readVector(json::parse(R"({"x": 4294967295, "y": 0.5})"), naturals);
    EXPECT_EQ(naturals, sf::Vector2u(4294967295u, 0u));

    sf::Rect<unsigned> rect(9, 9, 9, 9);
    dz::readRect(json::parse(R"({"left": 1, "top": 2, "width": 30})"), rect);
    EXPECT_EQ(rect, sf::Rect<unsigned>(1, 2, 30, 9));
}

TEST(JsonReaders, PresentKeysMustHoldNumbers)
{
    for (const std::string text : {R"({"x": "3"})", R"({"y": true})", R"({"x": null})", R"({"x": [1]})"}) {
        SCOPED_TRACE(text);
        sf::Vector2f vector(7.f, 8.f);
        EXPECT_THROW(dz::readVector(json::parse(text), vector), json::type_error);
    }
    sf::Rect<unsigned> rect;
    EXPECT_THROW(dz::readRect(json::parse(R"({"width": "wide"})"), rect), json::type_error);
}

TEST(JsonReaders, NumbersOutsideTheComponentRangeAreRefused)
{
    sf::Vector2u naturals(1, 1);
    EXPECT_THROW(dz::readVector(json::parse(R"({"x": -1})"), naturals), json::out_of_range);
    // This is -500 parsed as a floating-point number, while the -1 above is an integer, so both
    // number kinds meet the range check.
    EXPECT_THROW(dz::readVector(json::parse(R"({"x": -0.5e3})"), naturals), json::out_of_range);
    // 4294967296 is 2^32, one more than the largest value accepted in the conversion test.
    EXPECT_THROW(dz::readVector(json::parse(R"({"y": 4294967296})"), naturals), json::out_of_range);
    sf::Vector2i integers;
    EXPECT_THROW(dz::readVector(json::parse(R"({"x": 3e9})"), integers), json::out_of_range);
    sf::Vector2f floats;
    // 1e300 is a finite double but lies far beyond the largest float, about 3.4e38.
    EXPECT_THROW(dz::readVector(json::parse(R"({"x": 1e300})"), floats), json::out_of_range);
    sf::Rect<unsigned> rect;
    EXPECT_THROW(dz::readRect(json::parse(R"({"left": -2})"), rect), json::out_of_range);
}

} // namespace
