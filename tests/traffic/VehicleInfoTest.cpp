/*
 * Checks how a vehicle kind is read from JSON: which keys fill which fields, which may be left out
 * and which make the whole kind invalid. The tests go through one helper that parses a text and
 * converts it, so a refusal shows up as a JSON exception. Speed and horn are required, while
 * damage and a single speed component fall back to zero.
 */
#include "traffic/VehicleInfo.hpp"

#include "support/SfmlPrinters.hpp"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Syntax errors and failed conversions both surface as json::exception, because the library's
// parse and type errors derive from it.
dz::VehicleInfo readKind(const std::string& text)
{
    return json::parse(text).get<dz::VehicleInfo>();
}

TEST(VehicleInfo, ReadsTheItemKeysAndHowTheKindDrives)
{
    // The kind has no id key of its own, so its id repeats the name, and the horn "taxihorn"
    // becomes the path sounds/taxihorn.wav.
    const auto info = readKind(R"({
        "name": "Taxi", "texture": "vehicles/taxi.png", "size": {"x": 32, "y": 16}, "scale": {"x": 2, "y": 2},
        "default-state": "left", "states": [{"id": "up", "source": {"y": 0}}, {"id": "down", "source": {"y": 1}}],
        "speed": {"x": 4, "y": 6.5}, "damage": 12, "horn": "taxihorn", "x": 3})");
    EXPECT_EQ(info.id, "Taxi");
    EXPECT_EQ(info.name, "Taxi");
    EXPECT_EQ(info.texture, "vehicles/taxi.png");
    EXPECT_EQ(info.size, sf::Vector2u(32, 16));
    EXPECT_EQ(info.scale, sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(info.states.size(), 2u);
    EXPECT_EQ(info.speed, sf::Vector2f(4.f, 6.5f));
    EXPECT_EQ(info.damage, 12u);
    EXPECT_EQ(info.hornSound, "sounds/taxihorn.wav");
    // The same object is read as a placement record too.
    EXPECT_EQ(info.instance.x, 3.f);
    EXPECT_EQ(info.instance.scale, sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(info.instance.defaultState, "left");
}

TEST(VehicleInfo, MissingDamageDoesNoDamage)
{
    const auto info = readKind(R"({"name": "Bus", "speed": {"x": 1, "y": 2}, "horn": "bus"})");
    EXPECT_EQ(info.damage, 0u);
    EXPECT_EQ(info.speed, sf::Vector2f(1.f, 2.f));
}

TEST(VehicleInfo, AMissingSpeedComponentIsZero)
{
    const auto info = readKind(R"({"name": "Bus", "speed": {"y": 3}, "horn": "bus"})");
    EXPECT_EQ(info.speed, sf::Vector2f(0.f, 3.f));
}

TEST(VehicleInfo, KindsWithoutSpeedOrHornOrWithWrongValuesAreRejected)
{
    // Each object has one wrong or missing value, and the last text is an array instead of an
    // object. 65536 is one more than sixteen bits can hold.
    const char* const kinds[] = {
        R"({"name": "Bus", "horn": "bus"})",
        R"({"name": "Bus", "speed": {"x": 1, "y": 2}})",
        R"({"name": "Bus", "speed": "fast", "horn": "bus"})",
        R"({"name": "Bus", "speed": {"x": "1", "y": 2}, "horn": "bus"})",
        R"({"name": "Bus", "speed": {"x": 1, "y": 2}, "horn": 7})",
        R"({"name": "Bus", "speed": {"x": 1, "y": 2}, "horn": "bus", "damage": -1})",
        R"({"name": "Bus", "speed": {"x": 1, "y": 2}, "horn": "bus", "damage": 65536})",
        R"({"name": "Bus", "speed": {"x": 1, "y": 2}, "horn": "bus", "damage": "lots"})",
        R"(["Bus"])",
    };
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(readKind(kind), json::exception);
    }
}

TEST(VehicleInfo, TheLargestDamageFitsSixteenBits)
{
    const auto info = readKind(R"({"name": "Tank", "speed": {"x": 1, "y": 1}, "horn": "tank", "damage": 65535})");
    EXPECT_EQ(info.damage, 65535u);
}

} // namespace
