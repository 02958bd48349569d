/*
 * Checks which speeds a city accepts for its vehicle kinds by building a factory from a map held
 * in memory. The kind under test goes into the map, a background is made from that map, and the
 * factory either throws with a message naming the kind or keeps the speed as floats. The tests put
 * nothing into the temporary folder, as no picture is needed.
 */
#include "traffic/VehicleFactory.hpp"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "resources/ResourceManager.hpp"
#include "support/TempDir.hpp"
#include "traffic/TownKit.hpp"
#include "world/Background.hpp"

namespace {

using nlohmann::json;

// A kind whose speed never brings its cars off the map is refused while the
// city loads, naming the kind; the game adds the scene and its map file.
TEST(VehicleSpeed, KindsThatWouldNeverArriveAreRefusedNamingTheKind)
{
    struct Case {
        json speed; // null: no "speed" key at all
        std::string message;
    };
    // A list of name and value pairs becomes a JSON object, so the third entry has y alone. 1e300
    // is a valid double but lies beyond the float range, which ends near 3.4e38, and is refused
    // too.
    const Case cases[] = {
        {nullptr, "vehicle 'Bus': \"speed\" is missing"},
        {"fast", "vehicle 'Bus': \"speed\" must be an object with the numbers \"x\" and \"y\", but is \"fast\""},
        {{{"y", 3}}, "vehicle 'Bus': speed \"x\" must be a number above 0, but is missing"},
        {{{"x", 2}}, "vehicle 'Bus': speed \"y\" must be a number above 0, but is missing"},
        {{{"x", "2"}, {"y", 3}}, "vehicle 'Bus': speed \"x\" must be a number above 0, but is \"2\""},
        {{{"x", 0}, {"y", 3}}, "vehicle 'Bus': speed \"x\" must be a number above 0, but is 0"},
        {{{"x", 2}, {"y", 0.0}}, "vehicle 'Bus': speed \"y\" must be a number above 0, but is 0.0"},
        {{{"x", -2}, {"y", 3}}, "vehicle 'Bus': speed \"x\" must be a number above 0, but is -2"},
        {{{"x", 2}, {"y", true}}, "vehicle 'Bus': speed \"y\" must be a number above 0, but is true"},
        {{{"x", 2}, {"y", 1e300}}, "vehicle 'Bus': speed \"y\" must be a number above 0, but is 1e+300"},
    };
    const dz::test::TempDir folder;
    dz::ResourceManager resources(folder.path(), nullptr);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        auto kind = dz::test::carKind("Bus", 56, 4, 6);
        if (entry.speed.is_null()) {
            kind.erase("speed");
        } else {
            kind["speed"] = entry.speed;
        }
        // The valid Car comes first, so the message has to name the second kind, not merely the
        // first one in the list.
        const auto map = dz::test::townMap(json::array(), json::array(), json::array({dz::test::carKind("Car", 32, 5, 8), kind}));
        const auto background = std::make_shared<dz::Background>("Town", map, sf::Vector2u{640, 480});
        try {
            // A json::exception would not be caught below, since it derives from std::exception
            // and not from std::runtime_error, and the test would fail.
            dz::VehicleFactory::withoutPictures(resources, background, map);
            ADD_FAILURE() << "loaded anyway";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), entry.message);
        }
    }
}

TEST(VehicleSpeed, SmallAndEqualPositiveSpeedsAreKept)
{
    const dz::test::TempDir folder;
    dz::ResourceManager resources(folder.path(), nullptr);
    // 0.25 has an exact float form, so the stored speed can be compared for equality. The second
    // pair shows that x may also exceed y.
    for (const auto& speed : {json{{"x", 0.25}, {"y", 0.25}}, json{{"x", 9}, {"y", 4}}}) {
        SCOPED_TRACE(speed.dump());
        auto kind = dz::test::carKind("Bus", 56, 4, 6);
        kind["speed"] = speed;
        const auto map = dz::test::townMap(json::array(), json::array(), json::array({kind}));
        const auto background = std::make_shared<dz::Background>("Town", map, sf::Vector2u{640, 480});
        const auto factory = dz::VehicleFactory::withoutPictures(resources, background, map);
        ASSERT_EQ(factory->getVehicleInfos().size(), 1u);
        EXPECT_EQ(factory->getVehicleInfos()[0].speed, sf::Vector2f(speed["x"].get<float>(), speed["y"].get<float>()));
    }
}

} // namespace
