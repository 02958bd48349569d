/*
 * Feeds small map documents to dz::readMapLabels and checks the labels that come back. Good input
 * has to keep its order and its values, and a map without a label list gives an empty result.
 * Malformed entries have to end in an exception, not in a skipped or half-filled label.
 */
#include "world/MapLabels.hpp"

#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;
using Kind = dz::CityMapContent::LabelKind;

TEST(MapLabels, AMapWithoutLabelsHasNone)
{
    EXPECT_TRUE(dz::readMapLabels(Json::object()).empty());
}

TEST(MapLabels, EachLabelKeepsItsTextPlaceKindAndTurn)
{
    const auto map = Json::parse(R"({"labels": [
        {"text": "Chinatown", "x": 28, "y": 46.5, "kind": "district"},
        {"text": "Jade Street", "x": 41, "y": 67, "kind": "street", "vertical": true},
        {"text": "Duck Pond", "x": 149.5, "y": 68, "kind": "place", "vertical": false}]})");
    const auto labels = dz::readMapLabels(map);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "Chinatown");
    EXPECT_EQ(labels[0].centre, sf::Vector2f(28.f, 46.5f));
    EXPECT_EQ(labels[0].kind, Kind::District);
    // The first entry leaves "vertical" out, so this checks the default; the third entry writes
    // false explicitly.
    EXPECT_FALSE(labels[0].vertical);
    EXPECT_EQ(labels[1].kind, Kind::Street);
    EXPECT_TRUE(labels[1].vertical);
    EXPECT_EQ(labels[2].kind, Kind::Place);
    EXPECT_FALSE(labels[2].vertical);
}

TEST(MapLabels, BadLabelsAreRefused)
{
    struct Case {
        const char* what;
        const char* labels;
        const char* message; // part of the message; empty: any JSON error
    };
    const Case cases[] = {
        {"not a list", R"("Chinatown")", ""},
        {"no text", R"([{"x": 1, "y": 2, "kind": "street"}])", ""},
        {"place as text", R"([{"text": "A", "x": "1", "y": 2, "kind": "street"}])", ""},
        {"unknown kind", R"([{"text": "A", "x": 1, "y": 2, "kind": "river"}])", "map label kind 'river'"},
        {"turn as text", R"([{"text": "A", "x": 1, "y": 2, "kind": "street", "vertical": "yes"}])", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The row's text is parsed outside the try block, so an exception caught below comes from
        // readMapLabels and not from a typing error in the table.
        const auto map = Json{{"labels", Json::parse(entry.labels)}};
        try {
            dz::readMapLabels(map);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& error) {
            // The row's fragment only has to occur somewhere in the message, so the surrounding
            // wording may change freely.
            EXPECT_NE(std::string(error.what()).find(entry.message), std::string::npos) << error.what();
        }
    }
    // JSON text cannot express infinity, so this document is built in memory. Its other fields are
    // valid, which leaves the coordinate as the reason for the refusal.
    Json infinite{{"labels", Json::array({{{"text", "A"}, {"x", std::numeric_limits<double>::infinity()}, {"y", 1}, {"kind", "street"}}})}};
    EXPECT_THROW(dz::readMapLabels(infinite), std::exception);
}

} // namespace
