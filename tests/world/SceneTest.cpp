/*
 * Scenes are built from map files and Lua scripts written into a temporary resource folder, then
 * driven through construction, init, enter and exit while their effects are checked on the player,
 * HUD, recorded audio, log and interpreter. Map and script have to be written before makeScene,
 * because construction is what reads them. Callbacks leave their trace in a Lua table that is a
 * global named after the scene, and eval and calls read it back. Scenes built within one test
 * share one player, HUD and interpreter, so several tests check what one scene leaves behind for
 * the next. The later tests cover drawing order, the help window and restoring a saved place.
 */
#include "world/Scene.hpp"

#include <algorithm>
#include <stdexcept>

#include <SFML/Graphics/RectangleShape.hpp>
#include <gtest/gtest.h>

#include "support/LogCapture.hpp"
#include "support/SfmlPrinters.hpp"
#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "world/Background.hpp"
#include "world/SceneTestKit.hpp"

namespace {

using dz::test::SceneKit;

// Adds nothing to the kit but gives these tests their own suite name. GoogleTest makes a new
// fixture for each test, so folder, player and interpreter start fresh every time.
class SceneLifecycle : public SceneKit {};

TEST_F(SceneLifecycle, ReadsAvatarCallbacksAndMusicFromTheMapFile)
{
    dz::test::LogCapture log("Scene");
    // The "source" object has x but no y, and the names under "onEnter" and "onTileUpdate" differ
    // from the usual ones, so both partial and renamed entries are covered.
    writeMap({{"player",
                 {{"start", {{"x", 2}, {"y", 3}}}, {"scale", {{"x", 2}, {"y", 1.5}}}, {"source", {{"x", 4}}},
                     {"origin", {{"x", 8}, {"y", 1}}}, {"stepsize", 24}, {"state", "left"}}},
        {"background", {{"scale", {{"x", 2}, {"y", 2}}}}}, {"onEnter", "arrive"}, {"onTileUpdate", "step"},
        {"background-music", {{"file", "music/town.ogg"}, {"volume", 40}, {"loop", false}, {"enabled", true}}}});
    // Both the usual and the renamed functions are defined and record themselves. Calling onEnter
    // instead of arrive, or calling both, would therefore show up in the final list.
    writeScript(R"(
calls = {}
function onInit() table.insert(calls, "onInit") end
function onEnter() table.insert(calls, "onEnter") end
function arrive() table.insert(calls, "arrive") end
function onExit() table.insert(calls, "onExit") end
function onTileUpdate() table.insert(calls, "onTileUpdate") end
function step() table.insert(calls, "step") end
)");
    // This view differs from the canvas size in both size and centre: the rectangle at (100, 100)
    // sized 200 x 100 has its centre at (200, 150). A scene that read or replaced it would fail
    // the checks below.
    canvas.setView(sf::View({100.f, 100.f, 200.f, 100.f}));

    auto& scene = makeScene();

    EXPECT_EQ(scene.getName(), "Test");
    EXPECT_EQ(audio.music->calls, (std::vector<std::string>{"cache music/town.ogg", "loop music/town.ogg true"}));
    // The camera starts over the canvas it was handed; the target's view,
    // which the main thread owns while scenes are built on the loading
    // worker, is neither read nor changed.
    EXPECT_EQ(scene.getView().getSize(), sf::Vector2f(1280.f, 720.f));
    // Half of the 1280 x 720 canvas, which makes world and canvas coordinates coincide while the
    // camera rests here.
    EXPECT_EQ(scene.getView().getCenter(), sf::Vector2f(640.f, 360.f));
    EXPECT_EQ(canvas.getView().getSize(), sf::Vector2f(200.f, 100.f));
    EXPECT_EQ(canvas.getView().getCenter(), sf::Vector2f(200.f, 150.f));
    // The map picture is the first drawable.
    ASSERT_FALSE(scene.getDrawables().empty());
    EXPECT_EQ(scene.getDrawables().front(), scene.getBackground());
    EXPECT_TRUE(log.contains("[info] creating scene 'Test'"));
    EXPECT_TRUE(log.contains("[debug] loaded json file for scene 'Test'"));
    // Walking and pickup sounds are cached up front.
    EXPECT_EQ(audio.sound->count("cache sounds/walking.wav"), 1);
    EXPECT_EQ(audio.sound->count("cache sounds/pickup.wav"), 1);

    // The player object, the callback names and the music take effect as
    // the player arrives: on the start tile's top-left corner of a map
    // drawn at twice its size, walking 24 pixels a step.
    scene.init();
    scene.enter();
    // Tile (2, 3) of 16 pixels on a map drawn at scale 2: 2 * 16 * 2 = 64 and 3 * 16 * 2 = 96.
    EXPECT_EQ(player->getPosition(), sf::Vector2f(64.f, 96.f));
    EXPECT_EQ(player->getScale(), sf::Vector2f(2.f, 1.5f));
    EXPECT_EQ(player->getOrigin(), sf::Vector2f(8.f, 1.f));
    EXPECT_EQ(player->getBaseState(), "left");
    EXPECT_EQ(audio.music->calls.back(), "play music/town.ogg");
    // The override stays in force until this object goes out of scope, so no real keyboard state
    // reaches the walk.
    dz::test::SceneHeldKeys keys;
    keys.hold({sf::Keyboard::Right});
    scene.animeCallback();
    // One callback is one step: 64 + 24 = 88. The step size is taken in pixels as written and is
    // not multiplied by the map's scale of 2.
    EXPECT_EQ(player->getPosition(), sf::Vector2f(88.f, 96.f));
    scene.exit();
    // The tile callback comes before the enter callback because the player is put on the start
    // tile first. The walk to x = 88 adds no second "step", since a tile is 32 pixels wide here
    // and this one reaches from 64 to 96.
    EXPECT_EQ(calls(), "onInit,step,arrive,onExit");
    // The one key the scene reads but does not act on.
    const auto avatar = nlohmann::json::parse(R"({"source": {"x": 4}})").get<dz::AvatarInfo>();
    // The y that the record leaves out reads as zero.
    EXPECT_EQ(avatar.source, sf::Vector2f(4.f, 0.f));
}

TEST_F(SceneLifecycle, RunsWithDefaultsWithoutMapFileOrScript)
{
    dz::test::LogCapture log("Scene");
    auto& scene = makeScene();

    // The whole list of warnings is compared, so a missing script must not add one; it is noted at
    // debug level instead.
    EXPECT_EQ(log.at("warning"), (std::vector<std::string>{"no json file loaded for scene 'Test'"}));
    EXPECT_TRUE(log.contains("[debug] No scene luafile found at " + (folder / "lua/Test.lua").string()));
    // A map file without callback names calls the usual ones.
    const auto callbacks = nlohmann::json::object().get<dz::CallbackInfo>();
    EXPECT_EQ(callbacks.onEnter, "onEnter");

    // State and position are set to values that differ from the defaults ("down" and the origin),
    // so the checks below can tell what entering resets from what it leaves alone.
    player->setBaseState("up");
    player->setPosition(50.f, 60.f);
    EXPECT_NO_THROW(scene.init());
    EXPECT_NO_THROW(scene.enter());
    EXPECT_EQ(player->getPosition(), sf::Vector2f(0.f, 0.f));
    // Without a step size of its own the player walks 16 pixels a step.
    dz::test::SceneHeldKeys keys;
    keys.hold({sf::Keyboard::Down});
    scene.animeCallback();
    EXPECT_EQ(player->getPosition(), sf::Vector2f(0.f, 16.f));
    EXPECT_TRUE(scene.getItems().empty());
    // No "player" object: scale and origin are zero, and the player keeps
    // the state it had instead of asking for one without a name.
    EXPECT_EQ(player->getScale(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(player->getBaseState(), "up");
    // Without a map the music's file name is empty, so the request is recorded as "play " with
    // nothing after it.
    EXPECT_EQ(audio.music->count("play "), 1);
    EXPECT_TRUE(log.at("error").empty());
    EXPECT_NO_THROW(scene.exit());
}

TEST_F(SceneLifecycle, AScriptThatFailsToLoadIsReportedAndTheSceneRuns)
{
    dz::test::LogCapture log("Scene");
    // Two captures are needed because the scene's warning and the interpreter's own error are
    // logged under different names.
    dz::test::LogCapture luaLog("Lua");
    writeMap(basicMap());
    writeScript("function onEnter(scene) this is not lua");

    auto& scene = makeScene();
    EXPECT_TRUE(log.contains("[warning] Could not load scene luafile " + (folder / "lua/Test.lua").string()));
    EXPECT_EQ(luaLog.at("error").size(), 1u);
    EXPECT_NO_THROW(scene.init());
    EXPECT_NO_THROW(scene.enter());
    // A script that fails to load leaves no table behind under the scene's name, so the callbacks
    // have nothing to run in.
    EXPECT_EQ(eval("Test"), "nil");
}

TEST_F(SceneLifecycle, MalformedMapContentStopsConstruction)
{
    struct Case {
        const char* map;
        // True when the text is not JSON at all. The other entries are valid JSON with a value of
        // the wrong type, which the library reports with a different exception class.
        bool parse;
    };
    // The music and callback entries carry an empty "player" because a map without that record is
    // refused with another exception, which would hide the error under test.
    const Case cases[] = {
        {R"({"player": )", true},
        {R"({"player": {"stepsize": "fast"}})", false},
        {R"({"player": {"state": 3}})", false},
        {R"({"player": {"start": {"x": "one"}}})", false},
        {R"({"player": {}, "background-music": {"loop": "yes"}})", false},
        {R"({"player": {}, "background-music": {"volume": "loud"}})", false},
        {R"({"player": {}, "onEnter": 5})", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.map);
        // The text is written directly, since writeMap takes a finished JSON value and could not
        // produce the broken first entry.
        folder.write("maps/Test.json", entry.map);
        if (entry.parse) {
            EXPECT_THROW(makeScene(), nlohmann::json::parse_error);
        } else {
            EXPECT_THROW(makeScene(), nlohmann::json::type_error);
        }
    }
}

TEST_F(SceneLifecycle, AMapWithoutThePlayersRecordStopsConstruction)
{
    // The file has to exist and parse: with no map file the scene runs on defaults, while a map
    // that lacks this one record is refused.
    writeMap({{"zones", nlohmann::json::array()}});
    try {
        makeScene();
        // Reached only if construction succeeds; without it a scene that was wrongly accepted
        // would pass the test silently.
        ADD_FAILURE() << "the scene was built";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string("the map has no \"player\" record (the tile where the player arrives, its "
                                            "scale and state)"));
    }
    // An empty record is enough: the player arrives on tile (0, 0) as the map says.
    writeMap({{"player", nlohmann::json::object()}});
    EXPECT_NO_THROW(makeScene());
}

TEST_F(SceneLifecycle, MusicOutsideTheResourceFolderStopsConstruction)
{
    // Three ways out of the folder: climbing at once, an absolute path, and a name that starts
    // inside. In the last, the first ".." undoes "music" and the other two climb above the folder.
    for (const std::string file : {"../../music.ogg", "/usr/share/sounds/alarm.ogg", "music/../../../x.ogg"}) {
        SCOPED_TRACE(file);
        writeMap({{"player", nlohmann::json::object()}, {"background-music", {{"file", file}}}});
        try {
            makeScene();
            ADD_FAILURE() << "the scene was built";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "background-music: resource name '" + file + "' leaves the resource folder");
        }
        // The name has to be refused before the audio side hears of it, so not even a cache
        // request may be recorded.
        EXPECT_EQ(audio.music->count("cache " + file), 0);
    }
}

TEST_F(SceneLifecycle, CallbacksRunInOrderUnderTheirMapNames)
{
    struct Case {
        const char* trace;
        nlohmann::json extra;
        std::string script;
        std::string expected;
    };
    const Case cases[] = {
        {"default names", nlohmann::json::object(), recordingScript(), "init,tile 2 3,enter,exit"},
        // A map without "onEnter" still gets the function called onEnter;
        // one that names another function gets that one.
        {"renamed", {{"onEnter", "arrive"}, {"onExit", "leave"}, {"onInit", "setup"}, {"onTileUpdate", "step"}},
            recordingScript(R"(
function setup(scene) table.insert(calls, "setup") end
function arrive(scene) table.insert(calls, "arrive") end
function leave(scene) table.insert(calls, "leave") end
function step(scene, x, y) table.insert(calls, ("step %g %g"):format(x, y)) end
)"),
            "setup,step 2 3,arrive,leave"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        auto map = basicMap();
        // update replaces or adds top-level keys only, so the "player" record from basicMap stays
        // and an empty object changes nothing.
        map.update(entry.extra);
        writeMap(map);
        // The renamed case also contains the usual functions from recordingScript. Had one of them
        // run too, "init" or "enter" would appear in the list.
        writeScript(entry.script);
        auto& scene = makeScene();
        scene.init();
        scene.enter();
        scene.exit();
        EXPECT_EQ(calls(), entry.expected);
        // Both cases use the same scene name and interpreter, so this scene goes before the next
        // is built.
        scenes.clear();
    }
}

TEST_F(SceneLifecycle, ReloadingTheScriptRunsTheNewOneWhereThePlayerStandsAndKeepsTheOldOneWhenItFails)
{
    writeMap(basicMap());
    writeScript(R"(
version = "first"
function onInit(scene) Log.info("init " .. version) end
function onEnter(scene) Log.info("enter " .. version) end
function answer() return version end
)");
    auto& scene = makeScene();
    scene.init();
    scene.enter();
    // Away from the start tile at (32, 48), so a reload that sent the player back there would be
    // noticed.
    player->setPosition(100.f, 80.f);

    // The text is appended to rather than assigned, so a callback that ran twice or out of order
    // would change the result. The "or" covers the first call, when the variable is still nil.
    writeScript(R"(
version = "second"
function onInit(scene) table_of_calls = (table_of_calls or "") .. "init " .. version .. "," end
function onEnter(scene) table_of_calls = (table_of_calls or "") .. "enter " .. version end
function answer() return version end
)");
    EXPECT_TRUE(scene.reloadScript());
    EXPECT_EQ(eval("Test.table_of_calls"), "init second,enter second");
    EXPECT_EQ(eval("Test.answer()"), "second");
    EXPECT_EQ(player->getPosition(), sf::Vector2f(100.f, 80.f));

    // The first line is valid on its own, but Lua compiles a chunk as a whole before running any
    // of it. The syntax error on the second line thus keeps the new answer from being defined.
    writeScript("function answer() return 'third' end\nthis is not lua\n");
    EXPECT_FALSE(scene.reloadScript());
    EXPECT_EQ(eval("Test.answer()"), "second");
}

TEST_F(SceneLifecycle, EveryCallbackReceivesTheScenesOwnObject)
{
    writeMap(basicMap());
    writeScript(R"(
seen = {}
function onInit(scene) seen.init = scene end
function onEnter(scene) seen.enter = scene end
function onExit(scene) seen.exit = scene end
function onTileUpdate(scene) seen.tile = scene end
)");
    auto& scene = makeScene();
    scene.init();
    scene.enter();
    scene.exit();
    EXPECT_EQ(eval("Test.seen.init == Test.seen.enter and Test.seen.enter == Test.seen.exit and "
                   "Test.seen.exit == Test.seen.tile"),
        "true");
    // The comparison above would also hold if all four values were nil. Fetching one of them here
    // shows that it is a Scene object pointing to this very scene.
    lua_getglobal(L, "Test");
    lua_getfield(L, -1, "seen");
    lua_getfield(L, -1, "init");
    const auto* object = dz::lua::testObject(L, -1, "Scene");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get(), &scene);
    // Drops the three values pushed above. This comes last because the stack is what surely keeps
    // the object alive while it is read.
    lua_settop(L, 0);
}

TEST_F(SceneLifecycle, EnteringResetsThePlayerAndLeavingRemembersWhereItStood)
{
    auto map = basicMap();
    map["player"]["origin"] = {{"x", 1}, {"y", 2}};
    map["player"]["state"] = "left";
    writeMap(map);
    // This map names no origin, so the (1, 2) set by the first scene must go back to zero on entry
    // instead of carrying over.
    auto big = basicMap();
    big["player"]["scale"] = {{"x", 3}, {"y", 3}};
    big["player"]["state"] = "up";
    writeMap(big, "Big");
    // SetUp writes a picture for "Test" only, so a second scene needs its own.
    writePicture("maps/Big.png", 64, 64, sf::Color::Red);
    auto& scene = makeScene();
    auto& other = makeScene("Big");
    scene.init();
    other.init();

    scene.enter();
    EXPECT_EQ(scene.getPlayer(), player);
    // The HUD is the scene's while it is current.
    scene.poll(dz::test::keyPressed(sf::Keyboard::Period));
    EXPECT_FALSE(hud->isVisible());
    scene.poll(dz::test::keyPressed(sf::Keyboard::Period));
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 48.f));
    EXPECT_EQ(player->getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(player->getOrigin(), sf::Vector2f(1.f, 2.f));
    EXPECT_EQ(player->getBaseState(), "left");
    EXPECT_EQ(scene.getUpdateables(), (std::vector<std::shared_ptr<dz::IUpdateable>>{player}));

    player->setPosition(100.f, 80.f);
    scene.exit();
    EXPECT_EQ(scene.getPlayer(), nullptr);
    scene.poll(dz::test::keyPressed(sf::Keyboard::Period));
    // The key toggles the HUD while the scene is current, so if it still got through here the HUD
    // would now be hidden.
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(scene.getUpdateables().empty());

    // The same player is drawn at another size elsewhere ...
    other.enter();
    EXPECT_EQ(player->getScale(), sf::Vector2f(3.f, 3.f));
    EXPECT_EQ(player->getOrigin(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(player->getBaseState(), "up");
    // Each scene remembers its own place: this one has not been left yet, so it uses its start
    // tile, 2 * 16 and 3 * 16. The player's scale of 3 does not enter into it.
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 48.f));
    other.exit();

    // ... and comes back where it left, not on the start tile.
    scene.enter();
    EXPECT_EQ(player->getPosition(), sf::Vector2f(100.f, 80.f));
    EXPECT_EQ(player->getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(player->getBaseState(), "left");
}

TEST_F(SceneLifecycle, AStateThePlayerLacksIsReportedAndEntryGoesOn)
{
    dz::test::LogCapture log("Scene");
    auto map = basicMap();
    map["player"]["state"] = "flying";
    // Music and script serve as markers for the rest of the entry: if the unknown state cut it
    // short, the play request or the "enter" record would be missing.
    map["background-music"] = {{"file", "music/town.ogg"}};
    writeMap(map);
    writeScript(recordingScript());
    auto& scene = makeScene();
    scene.init();
    // Not the player's default "down", so finding it afterwards shows that the old state was kept
    // and not replaced by a fallback.
    player->setBaseState("right");

    EXPECT_NO_THROW(scene.enter());
    EXPECT_EQ(player->getBaseState(), "right");
    EXPECT_EQ(player->getPosition(), sf::Vector2f(32.f, 48.f));
    // An assertion rather than an expectation, because the next line indexes the first element and
    // an empty list must stop the test.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].find("flying"), std::string::npos);
    EXPECT_EQ(calls(), "init,tile 2 3,enter");
    EXPECT_EQ(audio.music->count("play music/town.ogg"), 1);
}

TEST_F(SceneLifecycle, TheHudFollowsThePlayerOnlyWhileTheSceneIsCurrent)
{
    dz::test::LogCapture log("Scene");
    writeMap(basicMap());
    auto& scene = makeScene();
    scene.init();
    // Set before entering, when no scene is connected to the player. The HUD can show these values
    // only if entering copies the current ones instead of waiting for the next change.
    player->setHealth(65);
    player->setBalance(12.5f);

    scene.enter();
    EXPECT_EQ(hud->getHealthText()->getString().toAnsiString(), "Health: 65");
    EXPECT_EQ(hud->getCashText()->getString().toAnsiString(), "Cash  : $12.50");
    player->setHealth(30);
    player->setBalance(3.f);
    EXPECT_EQ(hud->getHealthText()->getString().toAnsiString(), "Health: 30");
    EXPECT_EQ(hud->getCashText()->getString().toAnsiString(), "Cash  : $3.00");
    EXPECT_EQ(player->animationStep.num_slots(), 1u);

    scene.exit();
    player->setHealth(90);
    player->setBalance(100.f);
    EXPECT_EQ(hud->getHealthText()->getString().toAnsiString(), "Health: 30");
    EXPECT_EQ(hud->getCashText()->getString().toAnsiString(), "Cash  : $3.00");
    // Leaving has to drop the connections made on entry. Otherwise an old scene would keep
    // reacting to the shared player, and each new entry would add another connection.
    EXPECT_EQ(player->animationStep.num_slots(), 0u);
    EXPECT_EQ(player->healthChanged.num_slots(), 0u);
    EXPECT_EQ(player->balanceChanged.num_slots(), 0u);
    // Changes are logged while the scene shows them, and only then.
    const auto lines = log.at("debug");
    // Counts whole lines that match exactly, so the checks below also catch a change that is
    // logged twice.
    const auto has = [&lines](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
    EXPECT_EQ(has("player health 30"), 1);
    EXPECT_EQ(has("player cash 3.00"), 1);
    EXPECT_EQ(has("player health 90"), 0);
    EXPECT_EQ(has("player cash 100.00"), 0);
}

TEST_F(SceneLifecycle, MusicPlaysOnEntryAndPausesOnExit)
{
    struct Case {
        nlohmann::json music;
        std::string file;
    };
    const Case cases[] = {
        {{{"file", "music/town.ogg"}}, "music/town.ogg"},
        // An empty file name is still asked to play and pause.
        {{{"file", ""}}, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        // The recorder is shared by the cases, and the complete list is compared below, so earlier
        // calls have to go.
        audio.music->calls.clear();
        auto map = basicMap();
        map["background-music"] = entry.music;
        writeMap(map);
        auto& scene = makeScene();
        scene.init();
        scene.enter();
        scene.exit();
        std::vector<std::string> expected;
        // An empty name is neither cached nor set to loop; just the play and pause requests
        // remain.
        if (!entry.file.empty()) {
            expected = {"cache " + entry.file, "loop " + entry.file + " true"};
        }
        expected.push_back("play " + entry.file);
        expected.push_back("pause " + entry.file);
        EXPECT_EQ(audio.music->calls, expected);
        scenes.clear();
    }
}

TEST_F(SceneLifecycle, DrawsWorldThenOverlaysInTheirOrder)
{
    auto map = basicMap();
    // Places are given in tiles: the gems cover pixels 160 to 176 and 320 to 336 in both
    // directions.
    map["items"] = {{"gem", {{"instances", {{{"x", 10}, {"y", 10}}, {{"x", 20}, {"y", 20}}}}}}};
    writeMap(map);
    auto& scene = makeScene();
    scene.init();
    scene.enter();
    // Exactly over the second gem, so that one pixel there shows whether the player is drawn above
    // the items.
    player->setPosition(320.f, 320.f);
    std::vector<std::string> order;
    // The first hook paints the whole map yellow: over the picture, under the items.
    scene.before = [&] {
        order.push_back("before");
        sf::RectangleShape cover({640.f, 480.f});
        cover.setFillColor(sf::Color::Yellow);
        canvas.draw(cover);
        // While this hook runs, the canvas already uses the scene's camera, so the cover lands in
        // world coordinates.
        EXPECT_EQ(canvas.getView().getSize(), scene.getView().getSize());
    };
    // The last hook paints a corner over the HUD bar in screen coordinates.
    scene.after = [&] {
        order.push_back("after");
        sf::RectangleShape corner({20.f, 20.f});
        corner.setPosition(1200.f, 20.f);
        corner.setFillColor(sf::Color::Magenta);
        canvas.draw(corner);
        EXPECT_EQ(canvas.getView().getSize(), sf::Vector2f(1280.f, 720.f));
    };
    scene.getDescriptionText().setText("Hello");

    canvas.clear(sf::Color::Black);
    scene.draw();
    // A render texture has to be displayed before its contents are read, or the copied image may
    // not hold what was just drawn.
    canvas.display();
    const auto picture = canvas.getTexture().copyToImage();

    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    // The map picture is red, so yellow proves that the hook ran after it.
    EXPECT_EQ(picture.getPixel(300, 300), sf::Color::Yellow);
    // The lone gem is green; the player (white) stands over the other.
    EXPECT_EQ(picture.getPixel(168, 168), sf::Color::Green);
    // The middle of tile (20, 20): 20 * 16 + 8 = 328.
    EXPECT_EQ(picture.getPixel(328, 328), sf::Color::White);
    // The centre of the corner square, which spans x 1200 to 1220 and y 20 to 40.
    EXPECT_EQ(picture.getPixel(1210, 30), sf::Color::Magenta);
    // Beyond the map nothing is drawn but the overlays.
    EXPECT_EQ(picture.getPixel(900, 600), sf::Color::Black);
    // The HUD bar darkens the top strip.
    const auto bar = picture.getPixel(300, 30);
    // The yellow below is (255, 255, 0). A dark translucent bar lowers red and green by the same
    // amount, so they stay equal but drop under 255.
    EXPECT_LT(bar.g, 255);
    EXPECT_EQ(bar.r, bar.g);
}

TEST_F(SceneLifecycle, HelpIsACentredWindowWithTheKeys)
{
    // One list for one window: the first Space turns the page and leaves the window open, the
    // second closes it. turnedTo gets an entry only for keys that leave the window open, hence
    // exactly one below.
    auto& scene = makeScene();
    // The game's page, then the page of the other keys.
    scene.answers = {{sf::Keyboard::Space, sf::Keyboard::Space}};
    scene.showHelp();
    ASSERT_EQ(scene.shown.size(), 1u);
    EXPECT_EQ(scene.alignments[0], dz::ModalWindow::Alignment::Center);
    // Asked for 250 pixels; the box grows to hold all nine lines of the text.
    EXPECT_GT(scene.boxSizes[0].y, 250.f);
    // The text is recorded before the first key is sent, so this is the opening page.
    EXPECT_EQ(scene.shown[0],
        "Here's some help old man..\n\nSPACE - Enter into new areas!\nA - PIck up Items and talk to NPCs\n"
        "I - Show inventory\nArrows - Walk\nSHIFT + Arrows - Run\n\nWalk around and enjoy Zarvello!\n");
    ASSERT_EQ(scene.turnedTo.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(scene.turnedTo[0].rfind("More keys:", 0), 0u) << scene.turnedTo[0];
}


// A saved place from an older map, or a file edited by hand, must not put the
// player inside a wall or beyond the map: the nearest open tile is taken.
TEST_F(SceneLifecycle, ASavedPlaceInsideAWallOrOffTheMapMovesToTheNearestOpenTile)
{
    // 40 x 30 tiles of 16 pixels; a wall over columns 10 and 11, and one over
    // the map's last column.
    auto map = basicMap();
    // Each entry is first column, first row, last column, last row, with both ends included:
    // "10,0,11,29" closes columns 10 and 11 over all 30 rows.
    map["blocked"] = {"10,0,11,29", "39,0,39,29"};
    writeMap(map);
    auto& scene = makeScene();
    scene.init();
    struct Case {
        const char* trace;
        sf::Vector2f saved;
        sf::Vector2f place;
    };
    // From column 10 the way left is one tile and the way right two, so it goes to 9; column 11 is
    // the mirror case. At 9.5 the player would reach into column 10, and moving one whole tile to
    // 8.5 keeps the fraction. Far off the map the last row is 29, but column 39 is wall, which
    // leaves (38, 29).
    const Case cases[] = {
        {"open", {4.f, 5.f}, {4.f, 5.f}},
        {"in the wall's left column", {10.f, 5.f}, {9.f, 5.f}},
        {"in the wall's right column", {11.f, 7.f}, {12.f, 7.f}},
        {"half into the wall", {9.5f, 2.f}, {8.5f, 2.f}},
        {"off the map", {9000.f, 9000.f}, {38.f, 29.f}},
    };
    // One scene serves all the cases without being entered; each restore replaces the place set by
    // the one before.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        dz::SavedGame game;
        game.scene = Name;
        game.tile = entry.saved;
        scene.restoreFrom(game, sf::Time::Zero);
        // Places are compared in tiles, the unit of the saved game, not in pixels.
        EXPECT_EQ(scene.getPlayerPlace(), entry.place);
    }
}
} // namespace
