/*
 * Tests how a game state becomes the JSON text of a save and how that text is read back. On
 * reading, a document that is no save is refused with a SaveError, while a single wrong field is
 * mended and reported in a list of warnings. Writing brings values inside the reader's limits
 * first and records the changes in SaveNotes, so the reader has nothing left to warn about. The
 * tables of cases start from fullGame, apply a change and compare with what should come out. At
 * the end, random states go through both directions.
 */
#include "world/SavedGame.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <iterator>
#include <functional>
#include <ostream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SfmlPrinters.hpp"

// Readable failure messages for the remembered scenes.
namespace dz {

// GoogleTest finds PrintTo through the namespace of its argument, so it has to live in dz like the
// type. In the unnamed namespace below it would not be found, and failures would show something
// unreadable.
static void PrintTo(const SavedTakenItem& item, std::ostream* out)
{
    *out << item.type << " at (" << item.tile.x << ", " << item.tile.y << ") back in ";
    if (item.respawnIn) {
        *out << *item.respawnIn << " s";
    } else {
        *out << "never";
    }
}

// PrintToString goes through the list and prints each item with the overload above.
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
    // The first function judges scene names, the second item types. Both take a string and return
    // a bool, so swapping them would still compile.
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
    // The three taken items cover one that comes back later, one that never does (no time at all)
    // and one that is due (0 s). Column -1 is allowed for a taken item, while the player's tile
    // and an arrival may not go below 0.
    game.scenes["City"] = dz::SavedScene{
        sf::Vector2f(3.f, 4.25f), {{"gem", {5.f, 6.f}, 12.5f}, {"key", {-1.f, 8.f}, std::nullopt}, {"gem", {0.f, 0.f}, 0.f}}};
    // Remembered, but with nothing to tell. This has to stay different from a scene that is not in
    // the map at all.
    game.scenes["Shop"] = dz::SavedScene{std::nullopt, {}};
    game.traffic = false;
    game.collisions = false;
    game.doorsSeen = {"Hospital", "Zarvello Airport"};
    // Nested tables, a mixed list and a bare number at the top, so that more than one kind of
    // script value makes the trip.
    game.scriptState = {{"shop", {{"visits", 3}, {"open", true}, {"owner", "Zarvello"}, {"prices", {1, 2.5, "free"}}}},
        {"debt", -0.1}};
    return game;
}

// The SaveError's message, or a note that none was thrown.
std::string refusal(const Json& document)
{
    // Handlers are tried in order, so the one for SaveError has to come before the general one.
    // Any other exception comes back marked, so a failing case shows that the wrong type was
    // thrown.
    try {
        dz::readSavedGame(document, checks());
    } catch (const dz::SaveError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("<not a SaveError: ") + error.what() + ">";
    }
    return "<accepted>";
}

// Goes through real text and not only through the document, so writing and parsing numbers is part
// of the test. The single comparisons tell which field differs; the last one is there for fields
// without a line of their own.
TEST(SavedGame, EveryFieldSurvivesTheRoundTripThroughText)
{
    const auto game = fullGame();
    const auto text = dz::toJson(game).dump(2);
    const auto read = dz::readSavedGame(Json::parse(text), checks());
    EXPECT_EQ(read.scene, game.scene);
    EXPECT_EQ(read.tile, game.tile);
    EXPECT_EQ(read.facing, game.facing);
    EXPECT_EQ(read.health, game.health);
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
    // The reader refuses a document with another number, so changing it cuts players off from
    // their existing saves.
    EXPECT_EQ(dz::toJson(fullGame()).at("version"), 1);
}

// Erasing the key stands for an older save: the list reads as empty and the version is still 1.
TEST(SavedGame, ASaveFromBeforeTheCityMapHasSeenNoDoors)
{
    auto document = dz::toJson(fullGame());
    document.erase("doorsSeen");
    EXPECT_TRUE(dz::readSavedGame(document, checks()).doorsSeen.empty());
}

// With a default SaveChecks neither the scene nor the item type is looked up. readBack below
// depends on this.
TEST(SavedGame, WithoutChecksAnyNameIsAccepted)
{
    auto game = fullGame();
    game.scene = "Moon";
    game.inventory = {{"sword", 2}};
    const auto read = dz::readSavedGame(dz::toJson(game), dz::SaveChecks{});
    EXPECT_EQ(read.scene, "Moon");
    EXPECT_EQ(read.inventory, game.inventory);
}

// These faults end the reading: no object at all, a missing or different version, and a scene,
// player or tile that is missing or of the wrong kind. A tile that is merely out of range is
// clamped instead, as the next test shows.
TEST(SavedGame, DocumentsThatAreNoSavedGameAreRefusedWithTheReason)
{
    struct Case {
        const char* trace;
        std::function<void(Json&)> mutate;
        std::string fragment;
    };
    // Version 1.0 is refused although it equals 1: the number has to be stored as an integer.
    const Case cases[] = {
        {"not an object", [](Json& d) { d = Json::array({1, 2}); }, "the file does not hold a saved game"},
        {"text", [](Json& d) { d = "save"; }, "the file does not hold a saved game"},
        {"missing version", [](Json& d) { d.erase("version"); }, "the file has no \"version\""},
        {"version 2", [](Json& d) { d["version"] = 2; }, "another format (version 2, this game reads version 1)"},
        {"version as text", [](Json& d) { d["version"] = "1"; }, "another format (version \"1\""},
        {"version as fraction", [](Json& d) { d["version"] = 1.0; }, "another format"},
        {"missing scene", [](Json& d) { d.erase("scene"); }, "the file has no \"scene\""},
        {"unknown scene", [](Json& d) { d["scene"] = "Moon"; }, "the game has no scene 'Moon'"},
        {"scene as number", [](Json& d) { d["scene"] = 5; }, "\"scene\" of the file is not a text"},
        {"player as list", [](Json& d) { d["player"] = Json::array(); }, "\"player\" of the file is not an object"},
        {"missing player", [](Json& d) { d.erase("player"); }, "the file has no \"player\""},
        {"tile of three numbers", [](Json& d) { d["player"]["tile"] = {1, 2, 3}; },
            "\"tile\" of the player is not a tile [column, row]"},
        {"tile as text", [](Json& d) { d["player"]["tile"] = "12,7"; },
            "\"tile\" of the player is not a tile [column, row]"},
    };
    const auto valid = dz::toJson(fullGame());
    // The unchanged document has to pass first; otherwise a case could be refused for something it
    // did not cause.
    ASSERT_EQ(refusal(valid), "<accepted>");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        auto document = valid;
        entry.mutate(document);
        EXPECT_THAT(refusal(document), ::testing::HasSubstr(entry.fragment));
    }
}

// One wrong field costs that field, never the game: it is clamped, takes its
// default or is left out, with a warning that says which and why.
TEST(SavedGame, AWrongFieldIsMendedWithAWarningAndTheRestIsKept)
{
    struct Case {
        const char* trace;
        std::function<void(Json&)> mutate;
        // Has to occur in the first warning; others may follow it.
        std::string warning;
        // Makes the same mending on a fresh fullGame, so the fields that were not touched are
        // compared as well.
        std::function<void(dz::SavedGame&)> expected;
    };
    // JSON has no number for NaN or infinity and the library writes both as null, which is why the
    // warnings below say (null).
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();
    // Makes an expected function that replaces the whole inventory. The entries are captured by
    // value, because the function runs long after the argument is gone.
    const auto inventory = [](std::vector<dz::SavedInventoryEntry> entries) {
        return [entries](dz::SavedGame& g) { g.inventory = entries; };
    };
    // Changes one taken item of the City scene. The index counts from 0 and the warnings from 1,
    // so index 1 belongs to "taken item 2".
    const auto cityTaken = [](std::size_t index, std::function<void(dz::SavedTakenItem&)> change) {
        return [index, change](dz::SavedGame& g) { change(g.scenes["City"].taken[index]); };
    };
    // Numbers out of range go to the nearest limit and fractions are cut, 50.7 to 50, while a
    // value of the wrong kind takes a default. Two differ: a clock with a fraction goes back to
    // the earliest time, and cash that is not finite becomes 0. A facing is one single bit, so 0,
    // 3 and 16 are no directions. A count of 13412 becomes 10000, which uses up all a player
    // carries, so the key after it is left out too.
    const Case cases[] = {
        {"unknown remembered scene", [](Json& d) { d["scenes"]["Moon"] = {{"taken", Json::array()}}; },
            "the game has no scene 'Moon'; what it remembers is left out", [](dz::SavedGame&) {}},
        {"unknown item type in inventory", [](Json& d) { d["player"]["inventory"][1]["type"] = "sword"; },
            "inventory entry 2 names the unknown item type 'sword'; it is left out", inventory({{"gem", 3}})},
        {"unknown item type in taken items", [](Json& d) { d["scenes"]["City"]["taken"][0]["type"] = "sword"; },
            "taken item 1 of scene 'City' names the unknown item type 'sword'; it is left out",
            [](dz::SavedGame& g) { g.scenes["City"].taken.erase(g.scenes["City"].taken.begin()); }},
        {"health 0", [](Json& d) { d["player"]["health"] = 0; },
            "\"health\" of the player is out of range (0); it is taken as 1", [](dz::SavedGame& g) { g.health = 1; }},
        {"health 101", [](Json& d) { d["player"]["health"] = 101; },
            "\"health\" of the player is out of range (101); it is taken as 100",
            [](dz::SavedGame& g) { g.health = 100; }},
        {"health with a fraction", [](Json& d) { d["player"]["health"] = 50.7; },
            "\"health\" of the player is not a whole number (50.7); it is taken as 50",
            [](dz::SavedGame& g) { g.health = 50; }},
        {"health as text", [](Json& d) { d["player"]["health"] = "100"; },
            "\"health\" of the player is not a number (\"100\"); it is taken as 100",
            [](dz::SavedGame& g) { g.health = 100; }},
        {"facing with a fraction", [](Json& d) { d["player"]["facing"] = 2.5; },
            "\"facing\" of the player is not a direction (2.5); the player faces down",
            [](dz::SavedGame& g) { g.facing = dz::Direction::Down; }},
        {"facing two directions", [](Json& d) { d["player"]["facing"] = 3; },
            "\"facing\" of the player is not a direction (3)", [](dz::SavedGame& g) { g.facing = dz::Direction::Down; }},
        {"facing 0", [](Json& d) { d["player"]["facing"] = 0; }, "\"facing\" of the player is not a direction (0)",
            [](dz::SavedGame& g) { g.facing = dz::Direction::Down; }},
        {"facing beyond the bits", [](Json& d) { d["player"]["facing"] = 16; },
            "\"facing\" of the player is not a direction (16)", [](dz::SavedGame& g) { g.facing = dz::Direction::Down; }},
        {"count with a fraction", [](Json& d) { d["player"]["inventory"][0]["count"] = 2.9; },
            "\"count\" of inventory entry 1 is not a whole number (2.9); it is taken as 2",
            inventory({{"gem", 2}, {"key", 1}})},
        {"count 0", [](Json& d) { d["player"]["inventory"][0]["count"] = 0; },
            "\"count\" of inventory entry 1 is out of range (0); it is taken as 1", inventory({{"gem", 1}, {"key", 1}})},
        {"count negative", [](Json& d) { d["player"]["inventory"][0]["count"] = -3; },
            "\"count\" of inventory entry 1 is out of range (-3); it is taken as 1",
            inventory({{"gem", 1}, {"key", 1}})},
        {"count huge", [](Json& d) { d["player"]["inventory"][0]["count"] = 13412; },
            "\"count\" of inventory entry 1 is out of range (13412); it is taken as 10000",
            // The keys would go beyond the items a player carries in all.
            inventory({{"gem", 10'000}})},
        {"count as text", [](Json& d) { d["player"]["inventory"][0]["count"] = "3"; },
            "\"count\" of inventory entry 1 is not a number (\"3\"); it is taken as 1",
            inventory({{"gem", 1}, {"key", 1}})},
        {"inventory entry as text", [](Json& d) { d["player"]["inventory"][0] = "gem"; },
            "inventory entry 1 is not an object; it is left out", inventory({{"key", 1}})},
        {"inventory as object", [](Json& d) { d["player"]["inventory"] = Json::object(); },
            "\"inventory\" of the player is not a list; the player carries nothing", inventory({})},
        {"negative tile", [](Json& d) { d["player"]["tile"] = {-1, 3}; },
            "\"tile\" of the player is out of range ([-1,3]); it is taken as [0,3]",
            [](dz::SavedGame& g) { g.tile = {0.f, 3.f}; }},
        {"huge tile", [](Json& d) { d["player"]["tile"] = {3, 10001}; },
            "\"tile\" of the player is out of range ([3,10001]); it is taken as [3,10000]",
            [](dz::SavedGame& g) { g.tile = {3.f, 10'000.f}; }},
        {"tile too large for a float", [](Json& d) { d["player"]["tile"] = {1e300, 3}; },
            "\"tile\" of the player is out of range", [](dz::SavedGame& g) { g.tile = {10'000.f, 3.f}; }},
        {"taken tile below random", [](Json& d) { d["scenes"]["City"]["taken"][1]["tile"] = {-2, 8}; },
            "\"tile\" of taken item 2 of scene 'City' is out of range ([-2,8]); it is taken as [0,8]",
            cityTaken(1, [](dz::SavedTakenItem& item) { item.tile = {0.f, 8.f}; })},
        {"random arrival", [](Json& d) { d["scenes"]["City"]["arrival"] = {-1, 4}; },
            "\"arrival\" of scene 'City' is out of range ([-1,4]); it is taken as [0,4]",
            [](dz::SavedGame& g) { g.scenes["City"].arrival = sf::Vector2f(0.f, 4.f); }},
        {"clock before 1975", [](Json& d) { d["clock"] = 0; },
            "\"clock\" of the file is out of range (0); it is taken as 157766400000000",
            [](dz::SavedGame& g) { g.clock = dz::save_limits::EarliestClock; }},
        // 1 January 2100.
        {"clock after 2075", [](Json& d) { d["clock"] = 4'102'444'800'000'000; },
            "\"clock\" of the file is out of range (4102444800000000)",
            [](dz::SavedGame& g) { g.clock = dz::save_limits::LatestClock; }},
        {"clock as fraction", [](Json& d) { d["clock"] = 920'283'630'123'456.5; },
            "\"clock\" of the file is not a whole number",
            [](dz::SavedGame& g) { g.clock = dz::save_limits::EarliestClock; }},
        {"cash not a number", [nan](Json& d) { d["player"]["cash"] = nan; },
            "\"cash\" of the player is out of range (null); it is taken as 0", [](dz::SavedGame& g) { g.cash = 0.f; }},
        {"cash infinite", [infinity](Json& d) { d["player"]["cash"] = -infinity; }, "\"cash\" of the player is out of range (null)",
            [](dz::SavedGame& g) { g.cash = 0.f; }},
        {"cash huge", [](Json& d) { d["player"]["cash"] = 2e9; },
            "\"cash\" of the player is out of range (2000000000.0); it is taken as 1000000000",
            [](dz::SavedGame& g) { g.cash = 1e9f; }},
        {"respawn negative", [](Json& d) { d["scenes"]["City"]["taken"][0]["respawnIn"] = -1; },
            "\"respawnIn\" of taken item 1 of scene 'City' is out of range (-1); it is taken as 0",
            cityTaken(0, [](dz::SavedTakenItem& item) { item.respawnIn = 0.f; })},
        {"respawn beyond a year", [](Json& d) { d["scenes"]["City"]["taken"][0]["respawnIn"] = 4e7; },
            "\"respawnIn\" of taken item 1 of scene 'City' is out of range",
            cityTaken(0, [](dz::SavedTakenItem& item) { item.respawnIn = dz::save_limits::LongestRespawn; })},
        {"traffic as text", [](Json& d) { d["traffic"] = "yes"; },
            "\"traffic\" of the file is not true or false; it is taken as true",
            [](dz::SavedGame& g) { g.traffic = true; }},
        {"missing collisions", [](Json& d) { d.erase("collisions"); },
            "\"collisions\" of the file is missing; it is taken as true",
            [](dz::SavedGame& g) { g.collisions = true; }},
        {"doors seen as text", [](Json& d) { d["doorsSeen"] = "Hospital"; },
            "\"doorsSeen\" of the file is not a list; no door has been seen",
            [](dz::SavedGame& g) { g.doorsSeen.clear(); }},
        {"door seen as number", [](Json& d) { d["doorsSeen"][1] = 7; },
            "entry 2 of \"doorsSeen\" is not a text; it is left out",
            [](dz::SavedGame& g) { g.doorsSeen = {"Hospital"}; }},
        {"taken as object", [](Json& d) { d["scenes"]["City"]["taken"] = Json::object(); },
            "\"taken\" of scene 'City' is not a list; nothing of it is taken",
            [](dz::SavedGame& g) { g.scenes["City"].taken.clear(); }},
        {"remembered scene as list", [](Json& d) { d["scenes"]["Shop"] = Json::array(); },
            "scene 'Shop' is not an object; it remembers nothing", [](dz::SavedGame& g) { g.scenes.erase("Shop"); }},
        {"scriptState as list", [](Json& d) { d["scriptState"] = Json::array({1}); },
            "\"scriptState\" of the file is not an object; the scripts start with an empty Game.state",
            [](dz::SavedGame& g) { g.scriptState = Json::object(); }},
        {"scriptState missing", [](Json& d) { d.erase("scriptState"); },
            "\"scriptState\" of the file is not an object", [](dz::SavedGame& g) { g.scriptState = Json::object(); }},
    };
    const auto valid = dz::toJson(fullGame());
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        // Each case changes a copy of its own, so no case sees the fault of another.
        auto document = valid;
        entry.mutate(document);
        std::vector<std::string> warnings;
        dz::SavedGame read;
        // An assertion, because read would say nothing useful after a throw.
        ASSERT_NO_THROW(read = dz::readSavedGame(document, checks(), &warnings));
        auto expected = fullGame();
        entry.expected(expected);
        EXPECT_TRUE(read == expected);
        // These two repeat part of the comparison above for the sake of the message: they print
        // the lists that differ.
        EXPECT_EQ(read.inventory, expected.inventory);
        EXPECT_EQ(read.scenes, expected.scenes);
        // Guards the access to the first warning below.
        ASSERT_FALSE(warnings.empty());
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(entry.warning));
    }
}

// Whatever a scriptState holds, the scripts get it: the reader does not
// judge its shape.
TEST(SavedGame, AScriptStateOfAnyShapeIsHandedOnAsItIs)
{
    auto document = dz::toJson(fullGame());
    // A text, a number and a list with a null, where scripts would often keep tables. The reader
    // asks only that scriptState itself is an object, as the last cases above show.
    document["scriptState"] = {{"quest", "a text"}, {"story", 5}, {"list", Json::array({nullptr, 1})}};
    std::vector<std::string> warnings;
    EXPECT_EQ(dz::readSavedGame(document, checks(), &warnings).scriptState, document["scriptState"]);
    EXPECT_TRUE(warnings.empty());
}


// ------------------------------------------------------------------ writing

// A document read back from the text the writer made; warnings must be none.
dz::SavedGame readBack(const std::string& text, std::vector<std::string>& warnings)
{
    // Reads without checks, so a scene or item type that a test made up causes no warning.
    return dz::readSavedGame(dz::parseSaveText(text), dz::SaveChecks{}, &warnings);
}

// The plain case: with nothing to mend, the writer gives the document with an indent of two
// spaces, and both lists of notes stay empty.
TEST(SavedGame, AGameInsideTheLimitsIsWrittenExactlyAsItsDocument)
{
    dz::SaveNotes notes;
    EXPECT_EQ(dz::saveText(fullGame(), notes), dz::toJson(fullGame()).dump(2));
    EXPECT_TRUE(notes.game.empty());
    EXPECT_TRUE(notes.script.empty());
}

// Writer and reader have to agree on their limits. If the writer let a value through that the
// reader clamps, reading back would warn, and the check for empty warnings would fail.
TEST(SavedGame, TheWriterKeepsEveryValueInsideTheReadersLimits)
{
    struct Case {
        const char* trace;
        std::function<void(dz::SavedGame&)> extreme;
        // What should be there after reading back, again as a change to a fresh fullGame.
        std::function<void(dz::SavedGame&)> written;
        std::string note;
    };
    // The first four bytes are C, a, f and 0xC3. The last one opens a two-byte character whose
    // second byte is missing, so the text is not valid UTF-8.
    const std::string cut = std::string("Caf\xC3\xA9 au lait").substr(0, 4);
    const auto infinity = std::numeric_limits<float>::infinity();
    // Items are counted in order against a total of 10000: 6000 gems leave room for 4000 of the
    // 6000 keys and for nothing of the last gem. A count of 0 is raised to 1, as the reader would
    // do, and infinite cash becomes 0, not the nearest limit. An item type or door name that is
    // not valid UTF-8 costs its whole entry, which is why the last case expects no change.
    const Case cases[] = {
        {"cash of setBalance(2e9)", [](auto& g) { g.cash = 2e9f; }, [](auto& g) { g.cash = 1e9f; },
            "the player's cash 2000000000 is out of range; saved as 1000000000"},
        {"cash in debt", [](auto& g) { g.cash = -3e9f; }, [](auto& g) { g.cash = -1e9f; }, "the player's cash"},
        {"cash not finite", [infinity](auto& g) { g.cash = infinity; }, [](auto& g) { g.cash = 0.f; },
            "the player's cash"},
        {"coins of the cheat", [](auto& g) { g.inventory = {{"gem", 13'412}}; },
            [](auto& g) { g.inventory = {{"gem", 10'000}}; }, "13412 items 'gem' are more than a save holds; 10000"},
        {"more items than a player carries",
            [](auto& g) { g.inventory = {{"gem", 6'000}, {"key", 6'000}, {"gem", 1}}; },
            [](auto& g) { g.inventory = {{"gem", 6'000}, {"key", 4'000}}; },
            "6000 items 'key' would make more than 10000 items in all; 4000 are saved"},
        {"no items of a type", [](auto& g) { g.inventory = {{"gem", 0}}; }, [](auto& g) { g.inventory = {{"gem", 1}}; },
            "0 items 'gem'"},
        {"item type cut inside a character", [cut](auto& g) { g.inventory = {{cut, 2}, {"key", 1}}; },
            [](auto& g) { g.inventory = {{"key", 1}}; }, "an item type that is not valid UTF-8 is left out of the save"},
        {"health above full", [](auto& g) { g.health = 250; }, [](auto& g) { g.health = 100; }, "the player's health"},
        {"tile off the map", [](auto& g) { g.tile = {-4.f, 1e7f}; }, [](auto& g) { g.tile = {0.f, 10'000.f}; },
            "the player's tile"},
        {"facing nowhere", [](auto& g) { g.facing = 0; }, [](auto& g) { g.facing = dz::Direction::Down; },
            "the player's facing 0 is not a direction"},
        {"clock before 1975", [](auto& g) { g.clock = 0; },
            [](auto& g) { g.clock = dz::save_limits::EarliestClock; }, "the clock 0 is out of range"},
        {"respawn beyond a year", [](auto& g) { g.scenes["City"].taken[0].respawnIn = 1e12f; },
            [](auto& g) { g.scenes["City"].taken[0].respawnIn = dz::save_limits::LongestRespawn; },
            "a taken item's time of scene 'City'"},
        {"arrival off the map", [](auto& g) { g.scenes["City"].arrival = sf::Vector2f(20'000.f, 3.f); },
            [](auto& g) { g.scenes["City"].arrival = sf::Vector2f(10'000.f, 3.f); }, "the arrival tile of scene 'City'"},
        {"door name cut", [cut](auto& g) { g.doorsSeen.push_back(cut); }, [](auto&) {},
            "a door seen that is not valid UTF-8 is left out of the save"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        auto game = fullGame();
        entry.extreme(game);
        dz::SaveNotes notes;
        const auto text = dz::saveText(game, notes);
        auto expected = fullGame();
        entry.written(expected);
        std::vector<std::string> warnings;
        dz::SavedGame read;
        ASSERT_NO_THROW(read = readBack(text, warnings));
        EXPECT_TRUE(read == expected);
        EXPECT_THAT(warnings, ::testing::IsEmpty());
        // Notes on the game's own values and on script values are kept apart; these cases touch
        // only the first kind.
        EXPECT_THAT(notes.script, ::testing::IsEmpty());
        // Contains and not an exact list, because one case can give more than one note: the tile
        // case, for example, is out of range in both directions.
        EXPECT_THAT(notes.game, ::testing::Contains(::testing::HasSubstr(entry.note)));
    }
}

// Puts four bad values into one state: a cut text, a cut key, a list nested too deep and a cut
// text inside a list. Each should cost only itself and give one note.
TEST(SavedGame, AScriptValueTheReaderWouldRefuseIsLeftOutAloneAndNamed)
{
    const std::string cut = std::string("Caf\xC3\xA9 au lait").substr(0, 4);
    auto game = fullGame();
    Json deep = 1;
    // Wraps the 1 in 80 lists, more than a save may nest.
    for (int level = 0; level < 80; ++level) {
        deep = Json::array({deep});
    }
    game.scriptState["lastWords"] = cut;
    game.scriptState[cut] = "a key cut inside a character";
    game.scriptState["deep"] = deep;
    // Index 1 here is prices[2] in the note, as the notes count list entries from 1.
    game.scriptState["shop"]["prices"][1] = cut;
    dz::SaveNotes notes;
    const auto text = dz::saveText(game, notes);
    std::vector<std::string> warnings;
    const auto read = readBack(text, warnings);
    EXPECT_THAT(warnings, ::testing::IsEmpty());
    // The order is left open, but the number is not: a fifth note would mean that something else
    // was dropped.
    EXPECT_THAT(notes.script, ::testing::UnorderedElementsAre("Game.state.lastWords: not valid UTF-8, left out of the save",
                                  ::testing::HasSubstr("a key that is not valid UTF-8, left out of the save"),
                                  "Game.state.shop.prices[2]: not valid UTF-8, left out of the save",
                                  ::testing::StartsWith("Game.state.deep[1][1]")));
    // The rest of the state is all there; a list keeps its places.
    auto expected = fullGame().scriptState;
    // In a list the lost value becomes null, so the entries behind it keep their index. In a table
    // the key is left out, as lastWords shows below.
    expected["shop"]["prices"][1] = nullptr;
    EXPECT_EQ(read.scriptState.at("shop"), expected.at("shop"));
    EXPECT_EQ(read.scriptState.at("debt"), expected.at("debt"));
    EXPECT_FALSE(read.scriptState.contains("lastWords"));
    // The deep list is cut where the save's nesting ends.
    int levels = 0;
    // Follows the first entry downwards and counts lists until it meets an empty one or something
    // that is no list.
    for (const Json* at = &read.scriptState.at("deep"); at->is_array() && !at->empty(); at = &(*at)[0]) {
        ++levels;
    }
    // The document and scriptState are the two outer levels, so the lists have what remains of the
    // limit.
    EXPECT_EQ(levels, dz::save_limits::DeepestNesting - 2);
}

TEST(SavedGame, AStateTooLargeForTheFileLosesItsLargestValuesFirst)
{
    auto game = fullGame();
    // 20 MB in one script table, beside the main quest's small state.
    game.scriptState["journal"] = {{"pages", Json::array()}, {"title", "Dabbo's journal"}};
    // Twenty pages of a million bytes each, filled with the letters a to t, so no two are alike.
    for (int page = 0; page < 20; ++page) {
        game.scriptState["journal"]["pages"].push_back(std::string(1'000'000, 'a' + static_cast<char>(page)));
    }
    game.scriptState["quest"] = {{"step", 4}};
    dz::SaveNotes notes;
    const auto text = dz::saveText(game, notes);
    EXPECT_LT(text.size(), dz::save_limits::LargestFile);
    std::vector<std::string> warnings;
    const auto read = readBack(text, warnings);
    EXPECT_EQ(read.scriptState.at("quest"), game.scriptState.at("quest"));
    // The title lies in the same table as the pages, so it shows that single values are dropped
    // and not the table around them.
    EXPECT_EQ(read.scriptState.at("journal").at("title"), "Dabbo's journal");
    // Only the pages that had to go went, each named.
    const auto& pages = read.scriptState.at("journal").at("pages");
    // A dropped page no longer holds a text in the list, so counting the texts gives the pages
    // kept.
    const auto kept = std::count_if(pages.begin(), pages.end(), [](const Json& page) { return page.is_string(); });
    // Dropping the whole journal, or many more pages than the size asks for, would fail here.
    EXPECT_GE(kept, 15);
    // One note for each lost page: with 15 kept there have to be 5.
    EXPECT_EQ(notes.script.size(), 20u - static_cast<std::size_t>(kept));
    EXPECT_THAT(notes.script, ::testing::Each(::testing::StartsWith("Game.state.journal.pages[")));
}

// ------------------------------------------------------------------ reading

TEST(SavedGame, ThreeHundredEntriesOfTenThousandMakeNoMoreItemsThanAPlayerCarries)
{
    // The entries ask for 300 times 10000, or 3,000,000 items. Each count is inside its own limit,
    // so only the total can stop them: the first entry uses it up, and the other 299 are left out
    // with a warning each.
    auto document = dz::toJson(fullGame());
    document["player"]["inventory"] = Json::array();
    for (int entry = 0; entry < 300; ++entry) {
        document["player"]["inventory"].push_back({{"type", fmt::format("item{}", entry)}, {"count", 10'000}});
    }
    std::vector<std::string> warnings;
    const auto read = dz::readSavedGame(document, dz::SaveChecks{}, &warnings);
    unsigned items = 0;
    for (const auto& entry : read.inventory) {
        items += entry.count;
    }
    EXPECT_EQ(items, dz::save_limits::LargestInventory);
    ASSERT_EQ(read.inventory.size(), 1u);
    EXPECT_EQ(read.inventory[0].type, "item0");
    EXPECT_EQ(warnings.size(), 299u);
}

// --------------------------------------------------------- the round trip

// Random game states and script states, extremes included, written and read
// back: the game comes back as it was, or with values clamped into range and
// named, and every script value either comes back or is named; the file is
// never refused.
class RandomStates {
public:
    // A fixed seed gives the same states at each run of a build, so a failing round can be
    // repeated.
    explicit RandomStates(unsigned seed)
        : random(seed)
    {
    }

    // The depth counts the lists and tables around the value, and both ask for their entries with
    // depth + 1. Beyond depth 6 pick(5) gives only 0 to 4, the plain values, and that ends the
    // recursion.
    Json value(int depth)
    {
        switch (pick(depth > 6 ? 5 : 7)) {
        case 0:
            return pick(2) == 0;
        case 1:
            // The largest product is about 4.3e18 and still fits into a signed 64-bit number,
            // which ends near 9.2e18.
            return static_cast<std::int64_t>(random()) * (pick(2) == 0 ? 1 : -1) * 1'000'000'007LL;
        case 2:
            // The exponent runs from -1000 to 999. With the highest ones the result can overflow
            // to infinity, which JSON has no number for.
            return std::ldexp(static_cast<double>(random()), static_cast<int>(pick(2000)) - 1000);
        case 3:
        // Texts have two of the numbers and so come up twice as often as any other kind.
        case 4:
            return text();
        case 5:
            return list(depth);
        default:
            return object(depth);
        }
    }

    Json object(int depth)
    {
        Json object = Json::object();
        // Big tables near the top, small ones below.
        const auto size = depth < 2 && pick(10) == 0 ? pick(3000) : pick(5);
        for (std::size_t key = 0; key < size; ++key) {
            // About one key in twenty is a random text, which may be cut inside a character. The
            // others are k0 to k49, so keys repeat, a later value replaces the earlier one, and a
            // table can end up with far fewer entries than size.
            object[pick(20) == 0 ? text() : fmt::format("k{}", pick(50))] = value(depth + 1);
        }
        // Now and then a chain of lists about as deep as a save holds.
        if (depth < 3 && pick(8) == 0) {
            Json chain = text();
            // Puts 40 to 79 lists around one text, on top of the levels at which this table
            // already lies.
            for (auto level = 40 + pick(40); level > 0; --level) {
                // Json::array makes it plain that a list with one entry is meant. The move hands
                // the inner chain over, so it need not be copied at every level.
                chain = Json::array({std::move(chain)});
            }
            object["chain"] = std::move(chain);
        }
        return object;
    }

    Json list(int depth)
    {
        Json list = Json::array();
        // None to three entries, so empty lists come up as well.
        const auto size = pick(4);
        for (std::size_t entry = 0; entry < size; ++entry) {
            list.push_back(value(depth + 1));
        }
        return list;
    }

    // Texts with a character cut short now and then.
    std::string text()
    {
        // Characters of one, two, three and four bytes, and two that JSON has to escape.
        static const std::string pieces[] = {"a", "Z", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\"", "\\"};
        std::string text;
        const auto length = pick(12);
        for (std::size_t piece = 0; piece < length; ++piece) {
            text += pieces[pick(std::size(pieces))];
        }
        // Takes off one byte, not one character. A text that ends in a two-byte character keeps
        // half of it and is no longer valid UTF-8, while one that ends in Z only gets shorter.
        if (!text.empty() && pick(5) == 0) {
            text.pop_back();
        }
        return text;
    }

    // Starts from fullGame and replaces the values below with ones that may lie outside the
    // limits. Scenes, doors and the switches stay as they are.
    dz::SavedGame game()
    {
        dz::SavedGame game = fullGame();
        // Runs from -2^40 to just under 2^81, so it can lie far beyond the billion that a save
        // holds on either side.
        game.cash = static_cast<float>(std::ldexp(static_cast<double>(random()), static_cast<int>(pick(50))) -
                                       std::ldexp(1.0, 40));
        // From -50 to 249, around the allowed 1 to 100.
        game.health = static_cast<int>(pick(300)) - 50;
        game.tile = {static_cast<float>(pick(30'000)) - 100.f, static_cast<float>(pick(30'000))};
        game.inventory.clear();
        // Up to five entries of 0 to 19999 items each, so a single count as well as the sum can
        // pass 10000.
        for (std::size_t entry = pick(6); entry > 0; --entry) {
            game.inventory.push_back({pick(2) == 0 ? "gem" : text(), static_cast<unsigned>(pick(20'000))});
        }
        // At most about 8.6e18, which still fits into 64 signed bits. Draws near 0 fall before the
        // earliest clock, large ones after the latest.
        game.clock = static_cast<std::int64_t>(random()) * 2'000'000'000LL;
        game.scriptState = object(0);
        return game;
    }

    // A number from 0 to count - 1. A count of 0 gives 0, as the remainder would otherwise divide
    // by zero.
    std::size_t pick(std::size_t count) { return count == 0 ? 0 : random() % count; }

private:
    std::mt19937 random;
};

// Every value of `written` is in `read` or some note names it (or a table
// holding it).
void expectKeptOrNamed(const Json& written, const Json* read, const std::string& path,
    const std::vector<std::string>& notes)
{
    // The note has to start with the whole path. The colon marks its end, so a search for
    // Game.state.k1 does not find a note on Game.state.k10.
    const auto named = std::any_of(notes.begin(), notes.end(),
        [&path](const std::string& note) { return note.rfind(path + ":", 0) == 0; });
    // What a named value held went with it, so its entries need no notes of their own.
    if (named) {
        return;
    }
    // In a helper an ASSERT leaves only this one call; the calls above it go on with their next
    // entries.
    ASSERT_NE(read, nullptr) << path << " is neither saved nor named";
    if (written.is_object()) {
        ASSERT_TRUE(read->is_object()) << path;
        for (auto entry = written.begin(); entry != written.end(); ++entry) {
            const auto found = read->find(entry.key());
            // A missing key is passed on as a null pointer, which the next call accepts only if a
            // note names it.
            expectKeptOrNamed(entry.value(), found == read->end() ? nullptr : &*found, path + "." + entry.key(), notes);
        }
    } else if (written.is_array()) {
        ASSERT_TRUE(read->is_array()) << path;
        // Holds even when entries were dropped, because a null is left in their place.
        ASSERT_EQ(read->size(), written.size()) << path;
        for (std::size_t index = 0; index < written.size(); ++index) {
            // A null where something else was written marks a dropped entry and is treated like a
            // missing key. A null that was written is compared as it is.
            const Json* entry = (*read)[index].is_null() && !written[index].is_null() ? nullptr : &(*read)[index];
            // Paths are built the way the notes write them, with list entries counted from 1.
            expectKeptOrNamed(written[index], entry, fmt::format("{}[{}]", path, index + 1), notes);
        }
    } else {
        EXPECT_EQ(*read, written) << path;
    }
}

TEST(SavedGame, RandomStatesAreWrittenSoTheyReadBackWhole)
{
    RandomStates states(20270103);
    // These count the extremes that were met, so a change to RandomStates cannot quietly turn this
    // into a test of ordinary states.
    int cutTexts = 0;
    int tooDeep = 0;
    int clamped = 0;
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        const auto game = states.game();
        dz::SaveNotes notes;
        const auto text = dz::saveText(game, notes);
        std::vector<std::string> warnings;
        dz::SavedGame read;
        ASSERT_NO_THROW(read = readBack(text, warnings));
        EXPECT_THAT(warnings, ::testing::IsEmpty());
        // The game's own values are the same or inside the limits and noted.
        if (notes.game.empty()) {
            // Without a note nothing may have changed, not even by rounding, hence the exact
            // comparisons.
            EXPECT_EQ(read.cash, game.cash);
            EXPECT_EQ(read.health, game.health);
            EXPECT_EQ(read.tile, game.tile);
            EXPECT_EQ(read.inventory, game.inventory);
            EXPECT_EQ(read.clock, game.clock);
        }
        // From here on the checks hold in each round, whether something was noted or not.
        EXPECT_LE(std::abs(read.cash), dz::save_limits::LargestCash);
        EXPECT_GE(read.health, 1);
        EXPECT_LE(read.health, 100);
        expectKeptOrNamed(game.scriptState, &read.scriptState, "Game.state", notes.script);
        // Stops at the first bad round, whose number the trace shows. The assertions inside the
        // helper end only the helper, so the loop has to ask for failures itself.
        if (::testing::Test::HasFailure()) {
            break;
        }
        for (const auto& note : notes.script) {
            // Counts notes, so one round can add several, while clamped below goes up by one a
            // round at most.
            cutTexts += note.find("not valid UTF-8") != std::string::npos ? 1 : 0;
            tooDeep += note.find("nested deeper") != std::string::npos ? 1 : 0;
        }
        clamped += notes.game.empty() ? 0 : 1;
    }
    // The rounds did meet every kind of extreme.
    EXPECT_GT(cutTexts, 50);
    EXPECT_GT(tooDeep, 10);
    // More than 100 of the 500 rounds need a value of the game itself that the writer had to
    // change.
    EXPECT_GT(clamped, 100);
}

} // namespace
