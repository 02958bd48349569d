/*
 * Exercises a scene from the outside: the tests write a map and sometimes a Lua script, bring the
 * scene up, then feed it key and wheel events, clock time and a set of held keys. Results are read
 * from the player, the HUD, the description text, the calls the script recorded and the
 * PollResult. A key event and the held state of that key are separate inputs, and a timed walk
 * needs both: the event starts it, the held keys steer its steps. Steps run by time through
 * update, or directly through animeCallback or walkPlayer. Dialog tests queue their answers before
 * pressing the key that opens the window.
 */
#include "world/Scene.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "support/LogCapture.hpp"
#include "support/SfmlPrinters.hpp"
#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "world/Background.hpp"
#include "world/SceneTestKit.hpp"
#include "world/Zone.hpp"

namespace {

using dz::test::SceneKit;
using Key = sf::Keyboard::Key;

// Compares two images byte by byte, four bytes to a pixel. The size check has to come first: it
// short-circuits, so std::equal is not run past the end of a smaller right-hand picture. Widening
// size.x to std::size_t makes the whole product a size_t calculation.
bool samePicture(const sf::Image& left, const sf::Image& right)
{
    const auto size = left.getSize();
    return size == right.getSize()
        && std::equal(left.getPixelsPtr(), left.getPixelsPtr() + std::size_t{size.x} * size.y * 4, right.getPixelsPtr());
}

// Builds a vertical wheel event. Positive deltas zoom in and negative ones zoom out; the zoom test
// mixes 1 and 3 to show that the amount does not change the size of a step.
sf::Event wheel(float delta)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = delta;
    return event;
}

// One step with these keys held: where the player goes and whether it moved.
struct WalkCase {
    // Printed with a failure, so that a bad row of a case table can be told from its neighbours.
    const char* trace;
    std::vector<Key> held;
    sf::Vector2f from;
    sf::Vector2f to;
    bool moved;
};

// Fixture for a scene that runs on the kit's canvas. Its helpers cover the three things the tests
// do again and again: enter a scene with a changed map, press a key, and check one step of a walk.
class SceneInput : public SceneKit {
protected:
    // Checks one step of 16 pixels without the walk's timer, by calling walkPlayer directly. Keys
    // left from the previous row are let go first, because hold adds to what is already down. The
    // position comparison is exact, so the expected values must be whole steps or exact edges.
    void expectWalk(dz::Scene& scene, const WalkCase& entry)
    {
        SCOPED_TRACE(entry.trace);
        keys.releaseAll();
        for (const auto key : entry.held) {
            keys.hold({key});
        }
        player->setPosition(entry.from);
        EXPECT_EQ(scene.walkPlayer(16.f), entry.moved);
        EXPECT_EQ(player->getPosition(), entry.to);
    }

    // Writes the map and script, then creates, initialises and enters the scene, in that order,
    // since the scene reads what was written. The merge works on top-level keys: a "player" object
    // in extra replaces the whole basic one. A test that changes one player field therefore copies
    // basicMap()["player"] first and edits the copy.
    dz::test::ScriptedScene& enteredScene(const nlohmann::json& extra = nlohmann::json::object(),
        const std::string& script = "")
    {
        auto map = basicMap();
        map.update(extra);
        writeMap(map);
        if (!script.empty()) {
            writeScript(script);
        }
        auto& scene = makeScene();
        scene.init();
        scene.enter();
        return scene;
    }

    // Runs Lua code in the scene's state and empties the stack afterwards. On an error the ASSERT
    // prints Lua's message and returns from this helper alone; the calling test goes on, with the
    // message still on the stack.
    void run(const std::string& code)
    {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    // Sends the key event alone and leaves the held keys untouched. A test that wants the player
    // to keep walking calls keys.hold as well.
    dz::PollResult press(dz::Scene& scene, Key key) { return scene.poll(dz::test::keyPressed(key)); }

    std::string description(const dz::Scene& scene) { return scene.getDescriptionText().text(); }
    std::string zoneText() { return hud->getZoneText()->getString().toAnsiString(); }

    // The keys the scene sees as held down. Calls to hold add up: holding Left and then Up leaves
    // both down until they are released.
    dz::test::SceneHeldKeys keys;
};

// The walk counts the test's own clock, while the argument of update is a separate time. That is
// why update can be given a full second after only 75 ms and still take no step; one more
// millisecond brings the first step of 16 pixels, from 32 to 48.
TEST_F(SceneInput, AnArrowKeyStartsAWalkThatStepsEvery76Milliseconds)
{
    auto& scene = enteredScene();
    keys.hold({Key::Right});
    const auto result = press(scene, Key::Right);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.action, dz::ScreenAction::None);
    EXPECT_TRUE(player->walking());
    EXPECT_EQ(player->getBaseState(), "right_walking");
    EXPECT_EQ(player->getDirection(), dz::Player::Right);

    time.advance(sf::milliseconds(75));
    scene.update(sf::seconds(1.f));
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 48.f));
    time.advance(sf::milliseconds(1));
    scene.update(sf::seconds(1.1f));
    EXPECT_EQ(player->getPosition(), sf::Vector2f(48.f, 48.f));

    // Key repeat of the same direction does not restart the walk's clock.
    time.advance(sf::milliseconds(50));
    press(scene, Key::Right);
    // 50 + 30 = 80 ms since the last step, which is past the 76. Had the repeated press restarted
    // the clock, only 30 ms would count and the player would still be at 48.
    time.advance(sf::milliseconds(30));
    scene.update(sf::seconds(1.2f));
    EXPECT_EQ(player->getPosition(), sf::Vector2f(64.f, 48.f));
}

// Whether the walk stops depends on the arrows still held, not on which key the release event
// names. The held state is therefore changed before each event is sent. The player ends up facing
// left although Up was the last key let go, because the press of Left chose the direction.
TEST_F(SceneInput, ReleasingTheLastArrowStopsTheWalkFacingItsDirection)
{
    auto& scene = enteredScene();
    keys.hold({Key::Left, Key::Up});
    press(scene, Key::Left);
    keys.release(Key::Left);
    // Up is still held: the walk goes on.
    EXPECT_FALSE(scene.poll(dz::test::keyReleased(Key::Left)).handled);
    EXPECT_TRUE(player->walking());

    keys.releaseAll();
    const auto result = scene.poll(dz::test::keyReleased(Key::Up));
    EXPECT_FALSE(result.handled);
    EXPECT_FALSE(player->walking());
    EXPECT_EQ(player->getBaseState(), "left");
}

TEST_F(SceneInput, HorizontalKeysKeepTheirAnimationWhenUpOrDownIsPressed)
{
    auto& scene = enteredScene();
    keys.hold({Key::Left});
    press(scene, Key::Left);
    keys.hold({Key::Up});
    EXPECT_TRUE(press(scene, Key::Up).handled);
    EXPECT_EQ(player->getBaseState(), "left_walking");
    EXPECT_EQ(player->getDirection(), dz::Player::Left);
    keys.hold({Key::Down});
    EXPECT_TRUE(press(scene, Key::Down).handled);
    EXPECT_EQ(player->getBaseState(), "left_walking");

    // With Left and Down released, Up is the one arrow still held. Now that no horizontal key is
    // down, a vertical press may choose the animation and the direction.
    keys.release(Key::Left);
    keys.release(Key::Down);
    press(scene, Key::Up);
    EXPECT_EQ(player->getBaseState(), "up_walking");
    EXPECT_EQ(player->getDirection(), dz::Player::Up);
    keys.release(Key::Up);
    keys.hold({Key::Down});
    press(scene, Key::Down);
    EXPECT_EQ(player->getBaseState(), "down_walking");
    EXPECT_EQ(player->getDirection(), dz::Player::Down);
}

// The furthest position is the map's size less the player's: 640 - 16 = 624 across and 480 - 16 =
// 464 down. The two axes differ: standing at a side edge and pushing against it cancels the whole
// step, while the top edge stops just the vertical part. A shortened step still counts as moved,
// as from x = 5 to 0.
TEST_F(SceneInput, WalkingStopsAtTheMapsEdges)
{
    auto& scene = enteredScene();
    using Case = WalkCase;
    // The map is 640 x 480 pixels; the player 16 x 16.
    const Case cases[] = {
        {"left edge blocks the vertical part too", {Key::Left, Key::Up}, {0.f, 100.f}, {0.f, 100.f}, false},
        {"right edge blocks the vertical part too", {Key::Right, Key::Down}, {624.f, 100.f}, {624.f, 100.f}, false},
        {"a step beyond the left edge stops on it", {Key::Left}, {5.f, 100.f}, {0.f, 100.f}, true},
        {"a step beyond the right edge stops on it", {Key::Right}, {620.f, 100.f}, {624.f, 100.f}, true},
        {"top edge", {Key::Up}, {100.f, 0.f}, {100.f, 0.f}, false},
        {"bottom edge", {Key::Down}, {100.f, 464.f}, {100.f, 464.f}, false},
        {"a step beyond the bottom stops on it", {Key::Down}, {100.f, 460.f}, {100.f, 464.f}, true},
        {"along the top edge the horizontal step still counts", {Key::Right, Key::Up}, {100.f, 0.f}, {116.f, 0.f},
            true},
        {"diagonal", {Key::Left, Key::Down}, {100.f, 100.f}, {84.f, 116.f}, true},
        {"left wins over right", {Key::Left, Key::Right}, {100.f, 100.f}, {84.f, 100.f}, true},
        {"left shift runs", {Key::Right, Key::LShift}, {100.f, 100.f}, {136.f, 100.f}, true},
        {"right shift creeps", {Key::Up, Key::RShift}, {100.f, 100.f}, {100.f, 99.f}, true},
        {"left shift wins over right shift", {Key::Up, Key::LShift, Key::RShift}, {100.f, 100.f}, {100.f, 64.f},
            true},
        {"no arrow", {Key::LShift}, {100.f, 100.f}, {100.f, 100.f}, false},
    };
    for (const auto& entry : cases) {
        expectWalk(scene, entry);
    }
}

// Running adds 20 pixels to the step: 10 becomes 30 here, and 16 becomes 36 in the table of edge
// cases. Creeping ignores the step size and moves one pixel. So y goes from 48 to 78 and then to
// 79, with the speed changing in the middle of one walk.
TEST_F(SceneInput, RunningAndCreepingChangeTheStepOfTheWalk)
{
    auto map = nlohmann::json::object();
    // The basic player is copied whole, because enteredScene replaces the "player" object instead
    // of merging into it.
    map["player"] = basicMap()["player"];
    map["player"]["stepsize"] = 10;
    auto& scene = enteredScene(map);
    keys.hold({Key::Down});
    press(scene, Key::Down);
    keys.hold({Key::LShift});
    time.advance(sf::milliseconds(80));
    scene.update(sf::seconds(1.f));
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 78.f));
    keys.release(Key::LShift);
    keys.hold({Key::RShift});
    time.advance(sf::milliseconds(80));
    scene.update(sf::seconds(2.f));
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 79.f));
}

TEST_F(SceneInput, EveryStepPlaysTheWalkingSoundAtMostEvery275Milliseconds)
{
    auto& scene = enteredScene();
    keys.hold({Key::Left});
    // At the left edge with Left held, each step is refused. The sound count below thus depends on
    // steps attempted, not on distance covered.
    player->setPosition(0.f, 100.f);
    for (int step = 0; step < 8; ++step) {
        time.advance(sf::milliseconds(80));
        // Takes a step at once, whatever the walk's 76 ms timer says. The sound keeps its own
        // interval: 3 x 80 = 240 ms is too early, 4 x 80 = 320 ms is enough, and the count starts
        // again from there.
        scene.animeCallback();
    }
    // 640 ms: played at 320 (first time over 275) and 640 ms, even though
    // the player stands at the edge and never moves.
    EXPECT_EQ(audio.sound->count("play sounds/walking.wav"), 2);
    EXPECT_EQ(player->getPosition(), sf::Vector2f(0.f, 100.f));
}

// A tile is found from the player's centre, 8 pixels in from its corner. Seven creeping steps put
// the corner at 39 and the centre at 47, still in column 2, which ends at 48. One full step then
// moves the centre to 63, in column 3.
TEST_F(SceneInput, NewTilesCallTheScriptOnlyWhenTheTileChanges)
{
    dz::test::LogCapture log("Scene");
    auto& scene = enteredScene(nlohmann::json::object(), recordingScript());
    std::vector<sf::Vector2f> hooked;
    // Set after the scene was entered, so the start tile is missing from hooked although the
    // script has already been told about it.
    scene.tileHook = [&](const dz::TileInfo& info) { hooked.push_back(info.tile); };
    EXPECT_EQ(calls(), "init,tile 2 3,enter");

    keys.hold({Key::Right, Key::RShift});
    for (int step = 0; step < 7; ++step) {
        scene.animeCallback();
    }
    EXPECT_EQ(player->getPosition(), sf::Vector2f(39.f, 48.f));
    EXPECT_EQ(calls(), "init,tile 2 3,enter");
    EXPECT_TRUE(hooked.empty());

    keys.release(Key::RShift);
    scene.animeCallback();
    EXPECT_EQ(scene.getPlayerTile(), sf::Vector2f(3.f, 3.f));
    EXPECT_EQ(calls(), "init,tile 2 3,enter,tile 3 3");
    EXPECT_EQ(hooked, (std::vector<sf::Vector2f>{{3.f, 3.f}}));
    // Each new tile is logged once, the start tile included; steps within a
    // tile are not.
    std::vector<std::string> tiles;
    for (const auto& line : log.at("debug")) {
        // rfind with position 0 matches at the very start or not at all, which makes it a prefix
        // test.
        if (line.rfind("player on tile", 0) == 0) {
            tiles.push_back(line);
        }
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{
                         "player on tile (2, 3) of scene 'Test'", "player on tile (3, 3) of scene 'Test'"}));
}

// Starting at (0, 0) causes no tile call, unlike the usual start on (2, 3), because the tile does
// not differ from the one the scene has on record. The zone's description, which comes with a tile
// change, stays empty too; the zone's name is set separately on arrival.
TEST_F(SceneInput, ArrivingOnTheRecordedTileOnlyNamesItsZone)
{
    auto map = nlohmann::json::object();
    map["player"] = basicMap()["player"];
    map["player"]["start"] = {{"x", 0}, {"y", 0}};
    map["zones"] = {{{"name", "Corner"}, {"description", "The corner"}, {"rects", {"0,0,1,1"}}}};
    hud->setZoneText("Exit");
    auto& scene = enteredScene(map, recordingScript());
    EXPECT_EQ(calls(), "init,enter");
    EXPECT_EQ(description(scene), "");
    // The HUD names where the player is at once, not the last scene's door.
    EXPECT_EQ(zoneText(), "Corner");
}

TEST_F(SceneInput, ArrivingOutsideAnyZoneClearsTheLastScenesZoneName)
{
    // On the recorded tile, where no tile change tells the HUD anything.
    auto map = nlohmann::json::object();
    map["player"] = basicMap()["player"];
    map["player"]["start"] = {{"x", 0}, {"y", 0}};
    hud->setZoneText("Exit");
    enteredScene(map);
    EXPECT_EQ(zoneText(), "");
}

// A rect gives the first column and row, then the last ones, both ends included, so "3,3,3,3" is a
// single tile. Three steps from x = 32 put the player's centre at 56, 72 and 88, which is columns
// 3, 4 and 5: Park, Lane and no zone.
TEST_F(SceneInput, ZonesShowTheirNameAndDescription)
{
    auto map = nlohmann::json::object();
    map["zones"] = {
        {{"name", "Park"}, {"description", "Green and quiet"}, {"rects", {"3,3,3,3"}}},
        {{"name", "Lane"}, {"rects", {"4,3,4,3"}}},
    };
    auto& scene = enteredScene(map);
    std::vector<dz::TileInfo::Type> kinds;
    scene.tileHook = [&](const dz::TileInfo& info) { kinds.push_back(info.type); };
    keys.hold({Key::Right});

    scene.animeCallback();
    EXPECT_EQ(zoneText(), "Park");
    EXPECT_EQ(description(scene), "Green and quiet");
    EXPECT_TRUE(scene.getDescriptionText().isVisible());

    // A zone without description leaves the text as it was.
    scene.animeCallback();
    EXPECT_EQ(zoneText(), "Lane");
    EXPECT_EQ(description(scene), "Green and quiet");
    EXPECT_TRUE(scene.getDescriptionText().isVisible());

    // Leaving the zones hides the description, while entering Lane, which has none of its own, did
    // not.
    scene.animeCallback();
    EXPECT_EQ(zoneText(), "");
    EXPECT_FALSE(scene.getDescriptionText().isVisible());
    using Kind = dz::TileInfo::Type;
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Zone, Kind::Zone, Kind::None}));
}

// Items are described on each step and zones when the tile changes. The creeping step moves one
// pixel and stays on tile (2, 3): the script gets no second tile call, yet the overwritten text is
// replaced by the statue's again.
TEST_F(SceneInput, StandingOnAnItemDescribesItOnEveryStep)
{
    auto map = nlohmann::json::object();
    map["items"] = {{"statue", {{"instances", {{{"x", 2}, {"y", 3}}, {{"x", 3}, {"y", 3}}}}}}};
    map["zones"] = {{{"name", "Museum"}, {"description", "Old things"}, {"rects", {"2,3,3,3"}}}};
    auto& scene = enteredScene(map, recordingScript());
    // The item wins the description over the zone it lies in; the HUD
    // still names the zone the player arrived in.
    EXPECT_EQ(description(scene), "Statue: Cold stone");
    EXPECT_EQ(zoneText(), "Museum");

    scene.getDescriptionText().setText("something else");
    keys.hold({Key::Right, Key::RShift});
    scene.animeCallback();
    EXPECT_EQ(description(scene), "Statue: Cold stone");
    EXPECT_EQ(calls(), "init,tile 2 3,enter");
}

// Space on a zone's tile calls the script named by onSelect, then follows the zone's transition
// unless the script returned false. A nil answer or an error in the script does not hold the
// player back, and 0 lets the change through because Lua counts it as true.
TEST_F(SceneInput, SpaceInAZoneAsksItsScriptAndFollowsTheTransition)
{
    auto map = nlohmann::json::object();
    map["zones"] = {
        {{"name", "Door"}, {"onSelect", "door"}, {"transition", {{"enabled", true}, {"scene", "Hospital"}}},
            {"rects", {"2,3,2,3"}}},
        {{"name", "Sign"}, {"onSelect", "sign"}, {"rects", {"5,3,5,3"}}},
        {{"name", "Gate"}, {"transition", {{"enabled", false}, {"scene", "Africa"}}}, {"rects", {"7,3,7,3"}}},
    };
    auto& scene = enteredScene(map, R"(
calls = {}
function door(scene, zone)
    table.insert(calls, "door")
    lastScene = scene
    lastZone = zone
    if fail then error("door is stuck") end
    if answer ~= nil then return answer end
end
function sign(scene, zone) table.insert(calls, "sign"); return true end
)");

    struct Case {
        const char* setup;
        bool changes;
    };
    const Case cases[] = {
        {"answer = nil; fail = false", true},
        {"answer = true", true},
        {"answer = 0", true},
        {"answer = false", false},
        {"answer = nil; fail = true", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.setup);
        // The prefix belongs to the first assignment alone: answer goes into the scene's Test
        // table, and fail is set as a global. Settings last from one row to the next unless a row
        // changes them.
        run("Test." + std::string(entry.setup));
        const auto result = press(scene, Key::Space);
        EXPECT_EQ(result.handled, entry.changes);
        if (entry.changes) {
            EXPECT_EQ(result.action, dz::ScreenAction::ChangeScene);
            // any_cast needs the exact stored type, so this also checks that the scene's name
            // travels as a std::string.
            EXPECT_EQ(boost::any_cast<std::string>(result.data), "Hospital");
        } else {
            EXPECT_EQ(result.action, dz::ScreenAction::None);
        }
    }
    EXPECT_EQ(calls(), "door,door,door,door,door");

    // The script sees the scene and a "Zone" object for the zone it stands in.
    lua_getglobal(L, "Test");
    lua_getfield(L, -1, "lastZone");
    const auto* zoneObject = dz::lua::testObject(L, -1, "Zone");
    ASSERT_NE(zoneObject, nullptr);
    // The pointer from get() carries no type that the compiler could check. The cast relies on
    // testObject having confirmed the name "Zone" just above.
    const auto& zone = *static_cast<const dz::Zone*>(zoneObject->get());
    EXPECT_EQ(zone.name, "Door");
    ASSERT_TRUE(zone.transition.has_value());
    EXPECT_EQ(zone.transition->scene, "Hospital");
    lua_getfield(L, -2, "lastScene");
    const auto* sceneObject = dz::lua::testObject(L, -1, "Scene");
    ASSERT_NE(sceneObject, nullptr);
    EXPECT_EQ(sceneObject->get(), &scene);
    lua_settop(L, 0);

    // Without a transition the script is still asked; nothing else happens.
    scene.setPlayerTile({5.f, 3.f});
    // No step is taken here, so the test hands the new tile's information to the scene itself
    // before pressing Space.
    scene.updateCurrentTile(scene.getBackground()->getTileInfo(scene.getPlayerTile()));
    EXPECT_FALSE(press(scene, Key::Space).handled);
    EXPECT_EQ(calls(), "door,door,door,door,door,sign");

    // A transition needs no script.
    scene.setPlayerTile({7.f, 3.f});
    scene.updateCurrentTile(scene.getBackground()->getTileInfo(scene.getPlayerTile()));
    // Gate's transition has enabled set to false, and Space still leads to Africa.
    const auto gate = press(scene, Key::Space);
    EXPECT_TRUE(gate.handled);
    EXPECT_EQ(boost::any_cast<std::string>(gate.data), "Africa");

    // Outside every zone Space does nothing.
    scene.setPlayerTile({9.f, 9.f});
    scene.updateCurrentTile(scene.getBackground()->getTileInfo(scene.getPlayerTile()));
    EXPECT_FALSE(press(scene, Key::Space).handled);
    EXPECT_EQ(calls(), "door,door,door,door,door,sign");
}

// Half of the 1280 x 720 view is 640 x 360, so the centre can range from 640 to 1920 across and
// from 360 to 1560 down while the view stays on the map. The HUD may push it higher than that at
// the top.
TEST_F(SceneInput, TheCameraFollowsThePlayerWithinTheMap)
{
    // The 640 x 480 picture drawn four times its size: 2560 x 1920.
    auto& scene = enteredScene({{"background", {{"scale", {{"x", 4}, {"y", 4}}}, {"camera", "follow"}}}});
    struct Case {
        sf::Vector2f centre;
        sf::Vector2f view;
    };
    // The order of the rows matters, because they share one view. The second row expects x = 1000,
    // left over from the first. Its y of 486 puts the view's top at 126, which shows the player's
    // top edge, at 192, exactly 66 pixels down.
    const Case cases[] = {
        {{1000.f, 1000.f}, {1000.f, 1000.f}},
        // Near the left edge the view stays where it was; near the top it
        // rises until the player stands clear of the HUD (66 pixels).
        {{100.f, 200.f}, {1000.f, 192.f - 66.f + 360.f}},
        {{2500.f, 1900.f}, {1920.f, 1560.f}},
        {{640.f, 360.f}, {640.f, 360.f}},
        {{1920.f, 1560.f}, {1920.f, 1560.f}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::PrintToString(entry.centre));
        // setPosition places the top-left corner; taking off half of the 16-pixel player puts its
        // centre on the wanted point.
        player->setPosition(entry.centre - sf::Vector2f(8.f, 8.f));
        scene.adjustView();
        EXPECT_EQ(scene.getView().getCenter(), entry.view);
    }

    // The clamp keeps a zoomed view's edge on the map's edge.
    scene.getView().setSize(640.f, 360.f);
    player->setPosition(2500.f, 1900.f);
    scene.adjustView();
    // Half of the smaller view is 320 x 180, so the limits move outwards: 2560 - 320 = 2240 and
    // 1920 - 180 = 1740.
    EXPECT_EQ(scene.getView().getCenter(), sf::Vector2f(2240.f, 1740.f));
}

// Stops follow from the 15-pixel hit box: 160 - 15 = 145 at the wall's near face, 192 at its far
// face, and 96 - 15 = 81 above the statue. Unlike a side edge of the map, a wall takes away just
// the blocked part of a diagonal step, so the walk slides down from 100 to 116.
TEST_F(SceneInput, WallsAndSolidThingsStopTheFeetAndTheWalkSlidesAlongThem)
{
    // A wall over tile columns 10 and 11 (pixels 160 to 192); a statue (a
    // solid thing) on tile (20, 6) and a gem (it is not) on (20, 10).
    // The player's feet are its 15 x 15 hit box at its top-left corner.
    auto map = nlohmann::json::parse(R"({
        "blocked": ["10,0,11,29"],
        "items": {"statue": {"instances": [{"x": 20, "y": 6}]}, "gem": {"instances": [{"x": 20, "y": 10}]}}})");
    auto& scene = enteredScene(map);
    using Case = WalkCase;
    const Case cases[] = {
        {"a step into the wall ends at its face", {Key::Right}, {140.f, 100.f}, {145.f, 100.f}, true},
        {"at the face nothing moves", {Key::Right}, {145.f, 100.f}, {145.f, 100.f}, false},
        {"running does not pass through", {Key::Right, Key::LShift}, {130.f, 100.f}, {145.f, 100.f}, true},
        {"a diagonal walk slides along the wall", {Key::Right, Key::Down}, {145.f, 100.f}, {145.f, 116.f}, true},
        {"the far side stops a walk to the left", {Key::Left}, {200.f, 100.f}, {192.f, 100.f}, true},
        {"the statue stands in the way", {Key::Down}, {320.f, 70.f}, {320.f, 81.f}, true},
        {"the gem lies on the ground", {Key::Down}, {320.f, 140.f}, {320.f, 156.f}, true},
    };
    for (const auto& entry : cases) {
        expectWalk(scene, entry);
    }
}

TEST_F(SceneInput, AtTheMapsTopEdgeThePlayerStaysClearOfTheHud)
{
    auto& scene = enteredScene({{"background", {{"scale", {{"x", 4}, {"y", 4}}}, {"camera", "follow"}}}});
    // Walked up to the top edge: the camera has followed to the top.
    for (const float y : {1000.f, 700.f, 400.f, 100.f, 0.f}) {
        player->setPosition(1000.f, y);
        scene.adjustView();
    }
    // With the player at y = 0, the view's top lies 66 pixels above the map, so the player is
    // drawn just below the HUD.
    const auto onScreen = canvas.mapCoordsToPixel(player->getPosition(), scene.getView());
    EXPECT_EQ(onScreen.y, 66);
    EXPECT_EQ(scene.getView().getCenter().x, 1008.f);

    // With the HUD hidden (the period key) nothing covers the top: the view
    // keeps to the map.
    press(scene, sf::Keyboard::Period);
    // At y = 352 the player's centre is 360, the highest centre that keeps the view on the map.
    // Above that the view stays put, even at y = 0.
    for (const float y : {400.f, 352.f, 100.f, 0.f}) {
        player->setPosition(1000.f, y);
        scene.adjustView();
    }
    EXPECT_EQ(scene.getView().getCenter().y, 360.f);
}

// The map is as large as in the camera tests but does not ask for "follow". The player at (1500,
// 1500) is outside the 1280 x 720 view, and drawing still leaves the view at its first centre.
TEST_F(SceneInput, AFixedCameraNeverMoves)
{
    auto& scene = enteredScene({{"background", {{"scale", {{"x", 4}, {"y", 4}}}}}});
    player->setPosition(1500.f, 1500.f);
    canvas.clear();
    scene.draw();
    EXPECT_EQ(scene.getView().getCenter(), sf::Vector2f(640.f, 360.f));
}

// One step changes the size by 0.035. Fourteen steps give 1 - 14 x 0.035 = 0.51; a fifteenth would
// reach 0.475, below the minimum of 0.5, and is refused. On the way back the view stops at full
// size, and a delta of 0 changes nothing. The tolerance allows for rounding in the repeated sums.
TEST_F(SceneInput, TheWheelZoomsInFourteenStepsBetweenHalfAndFullSize)
{
    auto& scene = enteredScene({{"background", {{"zoom", {{"min", 0.5}, {"max", 1}}}}}});
    for (int step = 0; step < 14; ++step) {
        EXPECT_FALSE(scene.poll(wheel(step % 2 == 0 ? 1.f : 3.f)).handled);
    }
    EXPECT_NEAR(scene.getView().getSize().x, 0.51f * 1280.f, 0.01f);
    EXPECT_NEAR(scene.getView().getSize().y, 0.51f * 720.f, 0.01f);
    scene.poll(wheel(1.f));
    EXPECT_NEAR(scene.getView().getSize().x, 0.51f * 1280.f, 0.01f);

    for (int step = 0; step < 14; ++step) {
        scene.poll(wheel(-0.5f));
    }
    EXPECT_NEAR(scene.getView().getSize().x, 1280.f, 0.01f);
    EXPECT_NEAR(scene.getView().getSize().y, 720.f, 0.01f);
    scene.poll(wheel(-1.f));
    scene.poll(wheel(0.f));
    EXPECT_NEAR(scene.getView().getSize().x, 1280.f, 0.01f);
}

TEST_F(SceneInput, WithoutZoomLimitsTheWheelDoesNothing)
{
    auto& scene = enteredScene();
    scene.poll(wheel(1.f));
    scene.poll(wheel(-1.f));
    EXPECT_EQ(scene.getView().getSize(), sf::Vector2f(1280.f, 720.f));
}

// Sets up two things that are due at the next update, the return of the gem and a step of the
// walk, and then lets health reach 0. The update must report the end before it does either of
// them.
TEST_F(SceneInput, ADeadPlayerEndsTheGameBeforeAnythingElseMoves)
{
    auto& scene = enteredScene({{"items", {{"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}}}});
    // A is the default key for Act; it picks up the gem from the tile the player starts on.
    scene.poll(dz::test::keyPressed(Key::A));
    ASSERT_TRUE(scene.getItems().empty());
    keys.hold({Key::Right});
    press(scene, Key::Right);
    time.advance(sf::milliseconds(100));
    player->setHealth(0);

    const auto result = scene.update(sf::seconds(60.f));
    EXPECT_EQ(result.action, dz::ScreenAction::ChangeScreen);
    EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), 50);
    // The gem's delay has long passed, yet nothing came back.
    EXPECT_TRUE(scene.getItems().empty());
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 48.f));

    // With health back, the same pending work is done: the gem returns and the walk takes one
    // step, from 32 to 48. This shows that the earlier update had held it back rather than found
    // nothing to do.
    player->setHealth(1);
    EXPECT_EQ(scene.update(sf::seconds(61.f)).action, dz::ScreenAction::None);
    EXPECT_EQ(scene.getItems().size(), 1u);
    EXPECT_EQ(player->getPosition(), sf::Vector2f(48.f, 48.f));
}

// Tile and centre follow from the position: (184.5, 104) plus 8 each way is (192.5, 112), and
// divided by 16 that is tile (12, 7). Both updates get the same time, so the pictures differ by
// the debug line alone.
TEST_F(SceneInput, TheDebugLineShowsTileCentreTimeAndView)
{
    auto& scene = enteredScene();
    const auto frame = [&](dz::Screen* over = nullptr) {
        canvas.clear(sf::Color::Black);
        scene.draw();
        if (over != nullptr) {
            over->draw();
        }
        // A render texture has to be displayed before its picture is read, or the copy may miss
        // what was just drawn.
        canvas.display();
        return canvas.getTexture().copyToImage();
    };
    player->setPosition(184.5f, 104.f);
    scene.update(sf::seconds(3.25f));
    const auto hidden = frame();

    EXPECT_FALSE(press(scene, Key::Num0).handled);
    scene.update(sf::seconds(3.25f));
    const auto shown = frame();
    EXPECT_FALSE(samePicture(shown, hidden));

    // What the player sees is the scene under a debug window with exactly this line.
    press(scene, Key::Num0);
    EXPECT_TRUE(samePicture(frame(), hidden)) << "the second press hides the line again";
    dz::DebugWindow expected(resources, canvas);
    expected.setVisible(true);
    expected.setText("P({ x=12 y=7 }) G({ x=192.5 y=112 }) T(3.25) V({ x=1280 y=720 })");
    EXPECT_TRUE(samePicture(frame(&expected), shown));
}

TEST_F(SceneInput, TestKeysActOnThePlayerAndTheOverlays)
{
    auto& scene = enteredScene({{"items", {{"gem", {{"instances", {{{"x", 9}, {"y", 9}}}}}}}}});
    const auto gem = scene.getItems()[0];

    EXPECT_FALSE(press(scene, Key::H).handled);
    EXPECT_TRUE(player->isHighlighted());
    EXPECT_TRUE(gem->isHighlighted());
    press(scene, Key::H);
    EXPECT_FALSE(player->isHighlighted());
    EXPECT_FALSE(gem->isHighlighted());

    EXPECT_FALSE(press(scene, Key::Period).handled);
    EXPECT_FALSE(hud->isVisible());
    press(scene, Key::Period);
    EXPECT_TRUE(hud->isVisible());

    EXPECT_FALSE(press(scene, Key::LBracket).handled);
    EXPECT_EQ(player->getHealth(), 90);
    EXPECT_EQ(hud->getHealthText()->getString().toAnsiString(), "Health: 90");
    press(scene, Key::RBracket);
    press(scene, Key::RBracket);
    EXPECT_EQ(player->getHealth(), 100);

    struct Action {
        Key key;
        const char* state;
    };
    const Action actions[] = {
        {Key::K, "down_dance"}, {Key::L, "down_arrow"}, {Key::O, "down_spellcast"}, {Key::P, "down_punch"}};
    // These animations play once. After 60 ms the action's state is showing, and after 60 more the
    // player is back at "down", so the next key starts from the same state. The player is updated
    // directly, without the scene.
    for (const auto& action : actions) {
        SCOPED_TRACE(action.state);
        EXPECT_FALSE(press(scene, action.key).handled);
        time.advance(sf::milliseconds(60));
        player->update();
        EXPECT_EQ(player->getCurrentState(), action.state);
        time.advance(sf::milliseconds(60));
        player->update();
        EXPECT_EQ(player->getCurrentState(), "down");
    }
}

// Opens the dialog four times on one scene, with a scripted answer each time. Dismissing it and
// reading the help count as not handled; the main menu and quitting come back as handled, with an
// action for the caller.
TEST_F(SceneInput, TheQuitDialogOffersHelpTheMenuAndTheWayOut)
{
    auto& scene = enteredScene();
    struct Case {
        const char* trace;
        std::vector<Key> keys;
        bool handled;
        dz::ScreenAction action;
        std::size_t windows;
    };
    // The first option is selected when the dialog opens. Down moves to the second, and Up wraps
    // round from the first to the last. Enter and Space both choose.
    const Case cases[] = {
        {"dismissed", {Key::Escape}, false, dz::ScreenAction::None, 1},
        {"help", {Key::Enter}, false, dz::ScreenAction::None, 2},
        {"main menu", {Key::Down, Key::Enter}, true, dz::ScreenAction::ChangeScreen, 1},
        {"quit", {Key::Up, Key::Space}, true, dz::ScreenAction::Exit, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        scene.shown.clear();
        scene.options.clear();
        scene.alignments.clear();
        // Help has two pages now: Space turns to the second, then closes.
        scene.answers = {entry.keys, {Key::Space, Key::Space}};
        const auto result = press(scene, Key::Escape);
        EXPECT_EQ(result.handled, entry.handled);
        EXPECT_EQ(result.action, entry.action);
        // Stops the test if the number of windows is wrong, since the lines below index into
        // shown.
        ASSERT_EQ(scene.shown.size(), entry.windows);
        EXPECT_EQ(scene.shown[0], "Do you want to quit the game like you have\nquit everything in life?");
        EXPECT_EQ(scene.alignments[0], dz::ModalWindow::Alignment::Center);
        EXPECT_EQ(scene.options[0], (std::vector<std::string>{"   Give me some help man!",
                                        "   FUck you, take me to the Main Menu", "   FUCK OFF! I WANT TO QUIT"}));
        if (entry.windows == 2) {
            EXPECT_EQ(scene.shown[1].rfind("Here's some help old man..", 0), 0u);
        }
        if (entry.action == dz::ScreenAction::ChangeScreen) {
            EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), 20);
        }
        if (entry.action == dz::ScreenAction::Exit) {
            EXPECT_TRUE(result.data.empty());
        }
    }
}

// The results differ in a way that is easy to miss: dismissing this menu counts as handled, while
// choosing a cheat does not. The first cheat fills the inventory with the scene's own items and
// leaves them in the scene's list, which still holds two.
TEST_F(SceneInput, TheCheatMenuGivesItemsOrHealth)
{
    auto& scene = enteredScene({{"items", {{"gem", {{"instances", {{{"x", 9}, {"y", 9}}, {{"x", 8}, {"y", 9}}}}}}}}});
    scene.answers = {{Key::Escape}};
    const auto dismissed = press(scene, Key::Num9);
    EXPECT_TRUE(dismissed.handled);
    EXPECT_EQ(dismissed.action, dz::ScreenAction::None);
    EXPECT_EQ(scene.shown, (std::vector<std::string>{"Which magic cheat would you like?"}));
    EXPECT_EQ(scene.options[0],
        (std::vector<std::string>{"   Obtain all items on the current map", "   Restore all health"}));
    EXPECT_TRUE(player->getInventory().empty());

    scene.answers = {{Key::Enter}};
    EXPECT_FALSE(press(scene, Key::Num9).handled);
    EXPECT_EQ(player->getInventory(), scene.getItems());
    EXPECT_EQ(scene.getItems().size(), 2u);
    EXPECT_EQ(description(scene), "You magically obtained all items!");

    player->setHealth(20);
    scene.answers = {{Key::Down, Key::Enter}};
    EXPECT_FALSE(press(scene, Key::Num9).handled);
    EXPECT_EQ(player->getHealth(), 100);
    EXPECT_EQ(description(scene), "Wow! You feel so much better!");
}

// An empty inventory opens no window and uses the description line instead. The gem is given to
// the player directly, so nothing has to be picked up first.
TEST_F(SceneInput, TheInventoryKeyShowsTheItemsOrSaysThereAreNone)
{
    auto& scene = enteredScene();
    EXPECT_FALSE(press(scene, Key::I).handled);
    EXPECT_TRUE(scene.shown.empty());
    EXPECT_EQ(description(scene), "You have no items");

    player->addItem(factory->createItem("gem"));
    press(scene, Key::I);
    ASSERT_EQ(scene.shown.size(), 1u);
    EXPECT_EQ(scene.shown[0], "You are carrying...");
    EXPECT_EQ(scene.options[0].size(), 1u);
}

TEST_F(SceneInput, AWindowThatCannotBeBuiltIsReportedAndTheGameGoesOn)
{
    auto& scene = enteredScene();
    // The font is removed after the scene is up, so this affects the windows opened from here on.
    // Each failed window logs one error and leaves the key unhandled.
    boost::filesystem::remove(folder / "fonts/mono_bold.ttf");
    dz::test::LogCapture log("Scene");
    EXPECT_FALSE(press(scene, Key::Escape).handled);
    EXPECT_FALSE(press(scene, Key::Num9).handled);
    EXPECT_TRUE(scene.shown.empty());
    EXPECT_EQ(log.at("error").size(), 2u);
}

// The scene is initialised but not entered, a state in which key presses must do no harm. A tile
// set in that state wins over the map's start: (4, 5) becomes position (64, 80) on entering, in
// place of (32, 48).
TEST_F(SceneInput, ASceneThatIsNotCurrentIgnoresThePlayersKeys)
{
    writeMap(basicMap());
    auto& scene = makeScene();
    scene.init();
    for (const auto key : {Key::A, Key::I, Key::K, Key::Left, Key::Up, Key::LBracket, Key::Num9, Key::H}) {
        EXPECT_NO_THROW(press(scene, key));
    }
    EXPECT_EQ(scene.update(sf::seconds(1.f)).action, dz::ScreenAction::None);
    // A script may put the player on a tile before the scene is entered.
    scene.setPlayerTile({4.f, 5.f});
    scene.enter();
    EXPECT_EQ(player->getPosition(), sf::Vector2f(64.f, 80.f));
    EXPECT_EQ(scene.getPlayerTile(), sf::Vector2f(4.f, 5.f));
}

// Looks for onJournal in the scene's own script first and then among the globals. J counts as
// handled in all three situations, even with no journal at all, when a debug line is the one trace
// of it.
TEST_F(SceneInput, JOpensTheJournalOfTheScenesScriptOrOfTheSharedGlobals)
{
    dz::test::LogCapture log("Scene");
    auto& scene = enteredScene(nlohmann::json::object(), R"(
calls = {}
function onJournal(scene)
    table.insert(calls, "own")
    lastScene = scene
end
)");
    const auto own = press(scene, Key::J);
    EXPECT_TRUE(own.handled);
    EXPECT_EQ(own.action, dz::ScreenAction::None);
    EXPECT_EQ(calls(), "own");
    EXPECT_EQ(eval("Test.lastScene == nil"), "false");

    // A journal a shared file defines serves every scene without one.
    run("Test.onJournal = nil; function onJournal(scene) table.insert(Test.calls, 'shared') end");
    press(scene, Key::J);
    EXPECT_EQ(calls(), "own,shared");

    run("onJournal = nil");
    EXPECT_TRUE(press(scene, Key::J).handled);
    EXPECT_EQ(calls(), "own,shared");
    const auto debug = log.at("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "scene 'Test' keeps no journal"), debug.end());
}

// Scaled by three, the player is 48 pixels tall, and its origin is the middle of its top edge. The
// centre is thus 24 pixels below the position: from the start tile, 48 + 24 = 72 lies in row 4,
// and from tile (10, 6), 96 + 24 = 120 lies in row 7. The answer before entering must match the
// one after it.
TEST_F(SceneInput, ASceneThatIsNotCurrentAnswersTheTileThePlayerWillArriveOn)
{
    // Three tiles tall and wide, held by the middle of its top edge.
    auto map = basicMap();
    map["player"]["scale"] = {{"x", 3}, {"y", 3}};
    map["player"]["origin"] = {{"x", 8}, {"y", 0}};
    writeMap(map);
    auto& scene = makeScene();
    scene.init();
    EXPECT_EQ(scene.getPlayerTile(), sf::Vector2f(2.f, 4.f)); // the start tile (2, 3), centre one and a half lower

    scene.setPlayerTile({10.f, 6.f});
    const auto promised = scene.getPlayerTile();
    EXPECT_EQ(promised, sf::Vector2f(10.f, 7.f));
    scene.enter();
    EXPECT_EQ(scene.getPlayerTile(), promised);
    player->move(40.f, 0.f);
    const auto left = scene.getPlayerTile();
    scene.exit();
    EXPECT_EQ(scene.getPlayerTile(), left); // where the player left is where it will be back
}

} // namespace

// Needs no scene or fixture, as the page is built from a KeyBindings object alone. A moved key
// shows up in one of two ways: actions already on this page change their line, and others are
// listed under "Your own keys".
TEST(HelpKeysPage, NamesTheKeysTheFirstPageDoesNotAndTheMovedOnes)
{
    const auto defaults = dz::helpKeysPage(dz::KeyBindings());
    for (const char* line : {"J - Journal\n", "M - City map\n", "F5 / F9 - Quick save / quick load\n",
             "F11 - Full screen\n", "Equal / Hyphen - Zoom in / out\n", "RShift + walking - Creep\n",
             "Escape - This menu\n", "F1 - The city's tutorial\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(defaults.find(line), std::string::npos) << defaults;
    }
    EXPECT_EQ(defaults.find("Your own keys"), std::string::npos);

    dz::KeyBindings moved;
    // Act moves to E before WalkLeft takes A, because A is Act's default key.
    ASSERT_TRUE(moved.bind(dz::Action::Act, sf::Keyboard::E));
    ASSERT_TRUE(moved.bind(dz::Action::WalkLeft, sf::Keyboard::A));
    ASSERT_TRUE(moved.bind(dz::Action::Map, sf::Keyboard::N));
    ASSERT_TRUE(moved.bind(dz::Action::QuickSave, sf::Keyboard::F2));
    moved.setRunToggles(true);
    const auto page = dz::helpKeysPage(moved);
    EXPECT_NE(page.find("N - City map\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("M - City map"), std::string::npos) << page;
    // Only the saving half was moved, so the shared line mixes the new F2 with the default F9.
    EXPECT_NE(page.find("F2 / F9 - Quick save"), std::string::npos) << page;
    EXPECT_NE(page.find("Your own keys:\nE - Pick up, talk\nA - Walk left\n"), std::string::npos) << page;
    EXPECT_NE(page.find("LShift switches running on and off."), std::string::npos) << page;
}

TEST_F(SceneInput, HelpHasTheGamesFirstPageThenTheOtherKeys)
{
    auto& scene = enteredScene();
    // One list of keys per window, in the order they open: Enter picks help in the quit dialog,
    // then Space turns the help page and a second Space closes it.
    scene.answers = {{Key::Enter}, {Key::Space, Key::Space}};
    press(scene, Key::Escape);
    ASSERT_EQ(scene.shown.size(), 2u);
    EXPECT_EQ(scene.shown[1].rfind("Here's some help old man..", 0), 0u);
    ASSERT_FALSE(scene.turnedTo.empty());
    const auto& second = scene.turnedTo.back();
    EXPECT_EQ(second.rfind("More keys:", 0), 0u) << second;
    EXPECT_NE(second.find("J - Journal"), std::string::npos) << second;
}

// LShift is sent as an event and not held, so the 30-pixel step from 48 to 78 can come from the
// toggle alone. After the second press the step is 10 again, from 78 to 88.
TEST_F(SceneInput, WithRunningAsAToggleTheRunKeySwitchesRunningOnAndOff)
{
    dz::KeyBindings toggling;
    toggling.setRunToggles(true);
    dz::KeyBindings::setCurrent(toggling);
    auto map = nlohmann::json::object();
    map["player"] = basicMap()["player"];
    map["player"]["stepsize"] = 10;
    auto& scene = enteredScene(map);
    keys.hold({Key::Down});
    press(scene, Key::Down);
    // One press, let go at once: the walk runs on.
    press(scene, Key::LShift);
    time.advance(sf::milliseconds(80));
    scene.update(sf::seconds(1.f));
    const auto running = player->getPosition();
    // A second press: back to walking.
    press(scene, Key::LShift);
    time.advance(sf::milliseconds(80));
    scene.update(sf::seconds(2.f));
    const auto walking = player->getPosition();
    // The current bindings are shared by the whole program, so the defaults go back before the
    // checks. The positions were saved in locals for that reason.
    dz::KeyBindings::setCurrent(dz::KeyBindings());
    EXPECT_EQ(running, sf::Vector2f(32.f, 78.f));
    EXPECT_EQ(walking, sf::Vector2f(32.f, 88.f));
}

// Down is both held and pressed, yet it neither starts a walk nor counts as handled; S does both.
// The results are kept in locals until the default bindings are restored.
TEST_F(SceneInput, RemappedWalkingKeysWalkAndTheArrowsNoLonger)
{
    dz::KeyBindings wasd;
    ASSERT_TRUE(wasd.bind(dz::Action::Act, sf::Keyboard::E));
    ASSERT_TRUE(wasd.bind(dz::Action::WalkDown, sf::Keyboard::S));
    dz::KeyBindings::setCurrent(wasd);
    auto& scene = enteredScene();
    const auto start = player->getPosition();
    keys.hold({Key::Down});
    const auto arrow = press(scene, Key::Down);
    const bool walkedWithArrow = player->walking();
    keys.releaseAll();
    keys.hold({Key::S});
    const auto letter = press(scene, Key::S);
    const bool walkedWithS = player->walking();
    time.advance(sf::milliseconds(80));
    scene.update(sf::seconds(1.f));
    const auto moved = player->getPosition();
    dz::KeyBindings::setCurrent(dz::KeyBindings());
    EXPECT_FALSE(arrow.handled);
    EXPECT_FALSE(walkedWithArrow);
    EXPECT_TRUE(letter.handled);
    EXPECT_TRUE(walkedWithS);
    EXPECT_GT(moved.y, start.y);
}

// The keys use the wheel's step of 0.035, so the size goes 0.965, 0.93, 0.965 and back to 1, where
// it stops. Unlike the wheel, a zoom key counts as handled.
TEST_F(SceneInput, TheZoomKeysZoomAsTheWheelDoes)
{
    auto& scene = enteredScene({{"background", {{"zoom", {{"min", 0.5}, {"max", 1}}}}}});
    EXPECT_TRUE(press(scene, Key::Equal).handled);
    EXPECT_NEAR(scene.getView().getSize().x, 0.965f * 1280.f, 0.01f);
    press(scene, Key::Equal);
    EXPECT_NEAR(scene.getView().getSize().x, 0.93f * 1280.f, 0.01f);
    press(scene, Key::Hyphen);
    EXPECT_NEAR(scene.getView().getSize().x, 0.965f * 1280.f, 0.01f);
    press(scene, Key::Hyphen);
    press(scene, Key::Hyphen); // no further than the full size
    EXPECT_NEAR(scene.getView().getSize().x, 1280.f, 0.01f);
}
