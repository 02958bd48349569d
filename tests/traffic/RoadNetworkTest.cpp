/*
 * Checks how readRoadNetwork turns the "vehicles" part of a map document into the entries and
 * turning points of a PathFactory. Both lists are replaced on each successful read, with the
 * points of intersections placed before the explicit ones. Text that cannot be read is skipped, a
 * missing part counts as empty, and a wrong JSON type throws.
 */
#include "traffic/RoadNetwork.hpp"
#include "core/RandomSource.hpp"

#include "core/SelectRandomly.hpp"
#include "support/SfmlPrinters.hpp"
#include "traffic/Intersection.hpp"
#include "traffic/PathFactory.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using dz::Direction;
using dz::IntersectionType;
using dz::LaneSize;
using dz::TurningPoint;
using nlohmann::json;

TEST(RoadNetwork, ReadsEntriesIntersectionsAndTurningPointsInFileOrder)
{
    // Each list mixes good and bad texts. Blanks around fields are accepted; wrong separators,
    // "UP" in capitals, the unknown type X1 and a missing lane size drop only that text. Fractions
    // are cut towards zero: "1.9,-0.5" becomes (1, 0) and "9.9,1" becomes (9, 1).
    const auto map = json::parse(R"({"vehicles": {
        "assets": [],
        "edges": ["3,14,right", "3;14;right", " 12, 40, down, true", "10,20,UP"],
        "intersections": ["20,30,T90,double,single", "5,7,X1,single,single", "1.9,-0.5,L0,single,single",
                          "5,7,T90,double"],
        "turningpoints": ["7,8,up,true", "north", "9.9,1,left"]
    }})");
    dz::PathFactory factory({64, 48});
    dz::readRoadNetwork(map, factory);

    EXPECT_EQ(factory.getEdges(),
        (std::vector<TurningPoint>{{{3, 14}, Direction::Right, false}, {{12, 40}, Direction::Down, true}}));

    auto expected = dz::makeIntersection({20, 30}, IntersectionType::T90, LaneSize::Double, LaneSize::Single);
    const auto second = dz::makeIntersection({1, 0}, IntersectionType::L0, LaneSize::Single, LaneSize::Single);
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back({{7, 8}, Direction::Up, true});
    expected.push_back({{9, 1}, Direction::Left, false});
    EXPECT_EQ(factory.getTurningPoints(), expected);
    // Reading the network leaves the map size given to the constructor alone.
    EXPECT_EQ(factory.getMapSize(), sf::Vector2i(64, 48));
}

TEST(RoadNetwork, MissingPartsCountAsEmptyAndReplaceWhatWasThere)
{
    const std::vector<std::string> documents{
        R"({})",
        R"({"vehicles": {}})",
        R"({"vehicles": {"assets": []}})",
        R"({"vehicles": {"edges": [], "intersections": [], "turningpoints": []}})",
        R"([1, 2])",
    };
    for (const auto& text : documents) {
        SCOPED_TRACE(text);
        dz::PathFactory factory({10, 10});
        // The factory starts with one entry and one turning point, so empty lists afterwards show
        // that they were replaced and not merely left unset.
        factory.setEdges({{{0, 0}, Direction::Right, false}});
        factory.setTurningPoints({{{1, 1}, Direction::Up, true}});
        dz::readRoadNetwork(json::parse(text), factory);
        EXPECT_TRUE(factory.getEdges().empty());
        EXPECT_TRUE(factory.getTurningPoints().empty());
        EXPECT_FALSE(factory.makeRiboPath());
    }

    dz::PathFactory withoutMap({10, 10});
    withoutMap.setEdges({{{0, 0}, Direction::Right, false}});
    // nullptr converts to a JSON null, which counts as a map without roads.
    dz::readRoadNetwork(nullptr, withoutMap);
    EXPECT_TRUE(withoutMap.getEdges().empty());
}

TEST(RoadNetwork, OneMissingListLeavesTheOthers)
{
    dz::PathFactory factory({10, 10});
    dz::readRoadNetwork(json::parse(R"({"vehicles": {"turningpoints": ["1,2,down"]}})"), factory);
    EXPECT_TRUE(factory.getEdges().empty());
    EXPECT_EQ(factory.getTurningPoints(), (std::vector<TurningPoint>{{{1, 2}, Direction::Down, false}}));
}

TEST(RoadNetwork, EntriesThatAreNotTextRefuseTheMap)
{
    // What matters is the JSON type, not the content: one null after a good text is enough to
    // throw, and an empty object is refused where an empty list is accepted.
    const std::vector<std::string> documents{
        R"({"vehicles": {"edges": [5]}})",
        R"({"vehicles": {"edges": ["3,14,right", null]}})",
        R"({"vehicles": {"intersections": [["20,30,T90,double,single"]]}})",
        R"({"vehicles": {"turningpoints": [{"x": 1}]}})",
        R"({"vehicles": {"edges": "3,14,right"}})",
        R"({"vehicles": {"intersections": {}}})",
        R"({"vehicles": ["3,14,right"]})",
        R"({"vehicles": "none"})",
    };
    for (const auto& text : documents) {
        SCOPED_TRACE(text);
        dz::PathFactory factory({10, 10});
        EXPECT_THROW(dz::readRoadNetwork(json::parse(text), factory), json::type_error);
    }
}

TEST(RoadNetwork, IntersectionPointWinsOverAnExplicitOneOnTheSameTile)
{
    // The L0 at (10, 10) turns eastbound traffic on row 11 to the right
    // (straight on) at (10, 11); the explicit point there would send it down.
    const auto map = json::parse(R"({"vehicles": {
        "edges": ["0,11,right"],
        "turningpoints": ["10,11,down"],
        "intersections": ["10,10,L0,single,single", "10,10,L90,single,single"]
    }})");
    // The order within the document does not decide: intersection points go in first, and the
    // first point on a tile wins.
    dz::PathFactory factory({20, 20});
    dz::readRoadNetwork(map, factory);
    const dz::RandomSource::Scope seeded(dz::RandomSource::game(), 1);
    for (int draw = 0; draw < 50; ++draw) {
        const auto path = factory.makeRiboPath();
        ASSERT_TRUE(path);
        // The waypoint at (10, 11) shows that a turning point was taken there; the explicit one
        // would have led down to (10, 20).
        ASSERT_EQ(path->points, (std::vector<sf::Vector2f>{{0.f, 11.f}, {10.f, 11.f}, {20.f, 11.f}}));
    }
}

} // namespace
