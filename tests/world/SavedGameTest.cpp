/*
 * Checks the translation between dz::SavedGame and its JSON document. fullGame() supplies a game
 * in which the fields differ from their defaults, dz::toJson turns it into a document, and
 * dz::readSavedGame turns that back while asking the functions from checks() which names exist.
 * The refusal tests take the same valid document, spoil one place in it and look for the reason in
 * the dz::SaveError. A new field therefore belongs in fullGame(), in the round trip and in the
 * table of bad documents.
 */
#include "world/SavedGame.hpp"

#include <cmath>
#include <functional>
#include <ostream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SfmlPrinters.hpp"

// Readable failure messages for the remembered scenes.
namespace dz {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in dz, the namespace
// of the type it prints.
static void PrintTo(const SavedTakenItem& item, std::ostream* out)
{
    *out << item.type << " at (" << item.tile.x << ", " << item.tile.y << ") back in ";
    // An empty respawnIn means that the item does not come back, which is different from 0, an
    // item that is due at once.
    if (item.respawnIn) {
        *out << *item.respawnIn << " s";
    } else {
        *out << "never";
    }
}

static void PrintTo(const SavedScene& scene, std::ostream* out)
{
    *out << "{arrival ";
    if (scene.arrival) {
        *out << "(" << scene.arrival->x << ", " << scene.arrival->y << ")";
    } else {
        *out << "default";
    }
    *out << ", taken " << ::testing::PrintToString(scene.taken) << "}";
}

} // namespace dz

namespace {

using Json = nlohmann::json;

// Two scenes and two item types exist in the game these tests play.
dz::SaveChecks checks()
{
    // The order matters: the first function answers for scenes, the second for item types. Both
    // take a string, so swapping them would still compile.
    return {
        [](const std::string& scene) { return std::set<std::string>{"City", "Shop"}.count(scene) > 0; },
        [](const std::string& type) { return std::set<std::string>{"gem", "key"}.count(type) > 0; },
    };
}

// A saved game with every field away from its default.
dz::SavedGame fullGame()
{
    dz::SavedGame game;
    game.scene = "Shop";
    game.tile = {12.5f, 7.f};
    game.facing = dz::Direction::Left;
    game.health = 73;
    // Not a sum of powers of two: float precision has to survive the text.
    game.cash = -1234.56f;
    game.inventory = {{"gem", 3}, {"key", 1}};
    // 1 March 1999, 10:20:30.123456.
    game.clock = 920'283'630'123'456;
    // The three taken items cover a running respawn time, none at all and zero. Column -1 is
    // allowed in the tile of a taken item, though the player's tile and a scene's arrival refuse
    // it. The two gems have to remain separate entries.
    game.scenes["City"] = dz::SavedScene{
        sf::Vector2f(3.f, 4.25f), {{"gem", {5.f, 6.f}, 12.5f}, {"key", {-1.f, 8.f}, std::nullopt}, {"gem", {0.f, 0.f}, 0.f}}};
    // A scene without an arrival and without taken items, so that absent values are also carried
    // through the document.
    game.scenes["Shop"] = dz::SavedScene{std::nullopt, {}};
    game.traffic = false;
    game.collisions = false;
    game.doorsSeen = {"Hospital", "Zarvello Airport"};
    // Script state is free-form, so this sample nests objects and mixes numbers, text and a
    // boolean to show that the types come back unchanged.
    game.scriptState = {{"shop", {{"visits", 3}, {"open", true}, {"owner", "Zarvello"}, {"prices", {1, 2.5, "free"}}}},
        {"debt", -0.1}};
    return game;
}

// The SaveError's message, or a note that none was thrown.
std::string refusal(const Json& document)
{
    try {
        dz::readSavedGame(document, checks());
    } catch (const dz::SaveError& error) {
        return error.what();
    } catch (const std::exception& error) {
        // Marks an exception of another type, so a raw error from the JSON library shows up as
        // such in the failure output.
        return std::string("<not a SaveError: ") + error.what() + ">";
    }
    return "<accepted>";
}

TEST(SavedGame, EveryFieldSurvivesTheRoundTripThroughText)
{
    const auto game = fullGame();
    // Going through dump and parse, instead of handing the object over directly, includes the way
    // numbers are written as text.
    const auto text = dz::toJson(game).dump(2);
    const auto read = dz::readSavedGame(Json::parse(text), checks());
    // Comparing field by field names the one that was lost; the comparison of whole games at the
    // end alone would not.
    EXPECT_EQ(read.scene, game.scene);
    EXPECT_EQ(read.tile, game.tile);
    EXPECT_EQ(read.facing, game.facing);
    EXPECT_EQ(read.health, game.health);
    // Exact equality is intended: the float has to come back as the same value, not merely a close
    // one.
    EXPECT_EQ(read.cash, game.cash);
    EXPECT_EQ(read.inventory, game.inventory);
    EXPECT_EQ(read.clock, game.clock);
    EXPECT_EQ(read.scenes, game.scenes);
    EXPECT_EQ(read.traffic, game.traffic);
    EXPECT_EQ(read.collisions, game.collisions);
    EXPECT_EQ(read.doorsSeen, game.doorsSeen);
    EXPECT_EQ(read.scriptState, game.scriptState);
    EXPECT_TRUE(read == game);
}

TEST(SavedGame, TheDocumentCarriesItsVersion)
{
    EXPECT_EQ(dz::toJson(fullGame()).at("version"), 1);
}

TEST(SavedGame, ASaveFromBeforeTheCityMapHasSeenNoDoors)
{
    auto document = dz::toJson(fullGame());
    // Unlike "collisions" or "scriptState", whose absence is refused in the table below, this key
    // may be missing. The version stays 1 in that case, so the reader cannot tell such a document
    // by its version.
    document.erase("doorsSeen");
    EXPECT_TRUE(dz::readSavedGame(document, checks()).doorsSeen.empty());
}

TEST(SavedGame, WithoutChecksAnyNameIsAccepted)
{
    auto game = fullGame();
    // Neither "Moon" nor "sword" is known to checks(), so the same game would be refused there.
    game.scene = "Moon";
    game.inventory = {{"sword", 2}};
    const auto read = dz::readSavedGame(dz::toJson(game), dz::SaveChecks{});
    EXPECT_EQ(read.scene, "Moon");
    EXPECT_EQ(read.inventory, game.inventory);
}

TEST(SavedGame, BadDocumentsAreRefusedWithTheReason)
{
    struct Case {
        const char* trace;
        // Receives its own copy of the valid document and spoils it in place.
        std::function<void(Json&)> mutate;
        // Messages count entries from one while JSON indexes start at zero: changing
        // ["inventory"][1] is reported as "inventory entry 2".
        std::string fragment;
    };
    // JSON text can hold neither of these, so they are put straight into the document in memory,
    // which is not written out before it is read.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();
    // Several rows sit just past a limit, such as health 0 and 101 or count 0 and 10001. Facing
    // shows two separate checks: 0 and 3 are in range but are not one direction, while 16 is
    // already out of range. Whole numbers are judged by their JSON type for the version, where 1.0
    // is refused although it equals 1. The fractional clock value is small enough for a double to
    // keep its half, so the fraction really reaches the reader.
    const Case cases[] = {
        {"not an object", [](Json& d) { d = Json::array({1, 2}); }, "the file does not hold a saved game"},
        {"text", [](Json& d) { d = "save"; }, "the file does not hold a saved game"},
        {"missing version", [](Json& d) { d.erase("version"); }, "the file has no \"version\""},
        {"version 2", [](Json& d) { d["version"] = 2; }, "another format (version 2, this game reads version 1)"},
        {"version as text", [](Json& d) { d["version"] = "1"; }, "another format (version \"1\""},
        {"version as fraction", [](Json& d) { d["version"] = 1.0; }, "another format"},
        {"missing scene", [](Json& d) { d.erase("scene"); }, "the file has no \"scene\""},
        {"unknown scene", [](Json& d) { d["scene"] = "Moon"; }, "the game has no scene 'Moon'"},
        {"unknown remembered scene", [](Json& d) { d["scenes"]["Moon"] = {{"taken", Json::array()}}; },
            "the game has no scene 'Moon'"},
        {"unknown item type in inventory", [](Json& d) { d["player"]["inventory"][1]["type"] = "sword"; },
            "inventory entry 2 names the unknown item type 'sword'"},
        {"unknown item type in taken items", [](Json& d) { d["scenes"]["City"]["taken"][0]["type"] = "sword"; },
            "taken item 1 of scene 'City' names the unknown item type 'sword'"},
        {"health 0", [](Json& d) { d["player"]["health"] = 0; }, "\"health\" of the player is out of range (0)"},
        {"health 101", [](Json& d) { d["player"]["health"] = 101; }, "\"health\" of the player is out of range (101)"},
        {"health with a fraction", [](Json& d) { d["player"]["health"] = 50.7; },
            "\"health\" of the player is not a whole number (50.7)"},
        {"facing with a fraction", [](Json& d) { d["player"]["facing"] = 2.5; },
            "\"facing\" of the player is not a whole number (2.5)"},
        {"count with a fraction", [](Json& d) { d["player"]["inventory"][0]["count"] = 2.9; },
            "\"count\" of inventory entry 1 is not a whole number (2.9)"},
        {"negative tile", [](Json& d) { d["player"]["tile"] = {-1, 3}; },
            "\"tile\" of the player is out of range ([-1,3])"},
        {"huge tile", [](Json& d) { d["player"]["tile"] = {3, 10001}; },
            "\"tile\" of the player is out of range ([3,10001])"},
        {"tile too large for a float", [](Json& d) { d["player"]["tile"] = {1e300, 3}; },
            "\"tile\" of the player is out of range"},
        {"tile of three numbers", [](Json& d) { d["player"]["tile"] = {1, 2, 3}; },
            "\"tile\" of the player is not a tile [column, row]"},
        {"taken tile below random", [](Json& d) { d["scenes"]["City"]["taken"][1]["tile"] = {-2, 8}; },
            "\"tile\" of taken item 2 of scene 'City' is out of range ([-2,8])"},
        {"random arrival", [](Json& d) { d["scenes"]["City"]["arrival"] = {-1, 4}; },
            "\"arrival\" of scene 'City' is out of range ([-1,4])"},
        {"facing two directions", [](Json& d) { d["player"]["facing"] = 3; },
            "\"facing\" of the player is not a direction (3)"},
        {"facing 0", [](Json& d) { d["player"]["facing"] = 0; }, "\"facing\" of the player is not a direction (0)"},
        {"facing beyond the bits", [](Json& d) { d["player"]["facing"] = 16; },
            "\"facing\" of the player is out of range (16)"},
        {"count 0", [](Json& d) { d["player"]["inventory"][0]["count"] = 0; },
            "\"count\" of inventory entry 1 is out of range (0)"},
        {"count negative", [](Json& d) { d["player"]["inventory"][0]["count"] = -3; },
            "\"count\" of inventory entry 1 is out of range (-3)"},
        {"count huge", [](Json& d) { d["player"]["inventory"][0]["count"] = 10001; },
            "\"count\" of inventory entry 1 is out of range (10001)"},
        {"clock before 1975", [](Json& d) { d["clock"] = 0; }, "\"clock\" of the file is out of range (0)"},
        // 1 January 2100.
        {"clock after 2075", [](Json& d) { d["clock"] = 4'102'444'800'000'000; },
            "\"clock\" of the file is out of range (4102444800000000)"},
        {"clock as fraction", [](Json& d) { d["clock"] = 920'283'630'123'456.5; }, "\"clock\" of the file is out of range"},
        {"cash not a number", [nan](Json& d) { d["player"]["cash"] = nan; }, "\"cash\" of the player is out of range"},
        {"cash infinite", [infinity](Json& d) { d["player"]["cash"] = -infinity; },
            "\"cash\" of the player is out of range"},
        {"cash huge", [](Json& d) { d["player"]["cash"] = 2e9; }, "\"cash\" of the player is out of range (2000000000.0)"},
        {"respawn negative", [](Json& d) { d["scenes"]["City"]["taken"][0]["respawnIn"] = -1; },
            "\"respawnIn\" of taken item 1 of scene 'City' is out of range (-1)"},
        {"respawn beyond a year", [](Json& d) { d["scenes"]["City"]["taken"][0]["respawnIn"] = 4e7; },
            "\"respawnIn\" of taken item 1 of scene 'City' is out of range"},
        {"health as text", [](Json& d) { d["player"]["health"] = "100"; }, "\"health\" of the player is not a number"},
        {"count as text", [](Json& d) { d["player"]["inventory"][0]["count"] = "3"; },
            "\"count\" of inventory entry 1 is not a number"},
        {"scene as number", [](Json& d) { d["scene"] = 5; }, "\"scene\" of the file is not a text"},
        {"tile as text", [](Json& d) { d["player"]["tile"] = "12,7"; },
            "\"tile\" of the player is not a tile [column, row]"},
        {"traffic as text", [](Json& d) { d["traffic"] = "yes"; }, "\"traffic\" of the file is not true or false"},
        {"missing collisions", [](Json& d) { d.erase("collisions"); }, "the file has no \"collisions\""},
        {"doors seen as text", [](Json& d) { d["doorsSeen"] = "Hospital"; }, "\"doorsSeen\" of the file is not a list"},
        {"door seen as number", [](Json& d) { d["doorsSeen"][1] = 7; }, "entry 2 of \"doorsSeen\" is not a text"},
        {"player as list", [](Json& d) { d["player"] = Json::array(); }, "\"player\" of the file is not an object"},
        {"inventory as object", [](Json& d) { d["player"]["inventory"] = Json::object(); },
            "\"inventory\" of the player is not a list"},
        {"inventory entry as text", [](Json& d) { d["player"]["inventory"][0] = "gem"; },
            "inventory entry 1 is not an object"},
        {"taken as object", [](Json& d) { d["scenes"]["City"]["taken"] = Json::object(); },
            "\"taken\" of scene 'City' is not a list"},
        {"remembered scene as list", [](Json& d) { d["scenes"]["Shop"] = Json::array(); },
            "scene 'Shop' is not an object"},
        {"scriptState as list", [](Json& d) { d["scriptState"] = Json::array({1}); },
            "\"scriptState\" of the file is not an object"},
        {"scriptState missing", [](Json& d) { d.erase("scriptState"); }, "the file has no \"scriptState\""},
    };
    const auto valid = dz::toJson(fullGame());
    // The unspoiled document has to pass first. Otherwise a row could be refused for a fault it
    // did not introduce, so the test stops here if this fails.
    ASSERT_EQ(refusal(valid), "<accepted>");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        // A fresh copy for each row keeps the changes from piling up.
        auto document = valid;
        entry.mutate(document);
        // A fragment is enough, since some rows leave out the value at the end, for example where
        // a number such as 1e300 or NaN would have to be spelled out.
        EXPECT_THAT(refusal(document), ::testing::HasSubstr(entry.fragment));
    }
}

} // namespace
