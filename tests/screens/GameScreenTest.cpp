/*
 * Runs the whole game screen on a small resource folder and checks scene building, scene changes,
 * the clock, script requests, reports of bad files, loading and saving on leaving. The fixture
 * writes the folder, a test may then change files in it, and only after that is the game built,
 * because the constructor reads them. Results are read from captured log lines, Lua globals and
 * the game's getters. A second fixture adds settings, so that saving can be tried, and a callback
 * that answers the game's windows in the player's place.
 */
#include "screens/GameScreen.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "core/RandomSource.hpp"
#include "core/ScreenIds.hpp"
#include "engine/ScreenCatalog.hpp"
#include "resources/ResourceManager.hpp"
#include "screens/LoadingScreen.hpp"
#include "screens/ScreenTestKit.hpp"
#include "support/Display.hpp"
#include "support/LoadingFailure.hpp"
#include "support/LogCapture.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SpriteSheet.hpp"
#include "support/TempDir.hpp"
#include "support/WindowResources.hpp"
#include "settings/Settings.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/SaveLock.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace {

using dz::test::keyPressed;

// A small but complete game: the player, the fonts, a city of 40 x 30 tiles
// whose start tile is a door to the hospital, and a hospital whose start
// tile is a door back. The other nine scenes have no files at all. Every
// script's onInit appends its scene's name to the global `order`.
class GameScreenTest : public ::testing::Test {
protected:
    // Writes a complete set of files before each test, so a test needs to replace only the file it
    // is about. The scripts cover every scene name, also those without a map. `order` goes through
    // `_G` to be shared by all scripts, while the plain `entered` belongs to one scene and is read
    // as `Zarvello.entered`.
    void SetUp() override
    {
        dz::test::installWindowFont(folder);
        dz::test::copyFont(dz::test::ComfortaaBold, folder / "fonts/hobo.ttf");
        ASSERT_TRUE(canvas.create(1280, 720));
        writePlayer();
        writeScene("Zarvello", "Hospital", {{"edges", {"0,10,right"}}});
        writeScene("Hospital", "Zarvello");
        for (const auto& name : dz::GameScreen::sceneNames()) {
            folder.write("lua/" + name + ".lua", "function onInit(scene) _G.order = (_G.order or '') .. scene:name() .. ',' end\n"
                                                 "entered = 0\nfunction onEnter(scene) entered = entered + 1 end\n");
        }
    }

    // Writes the player's states and their texture; calling it again repairs both after a test has
    // damaged them.
    void writePlayer()
    {
        auto states = nlohmann::json::array();
        int row = 0;
        for (const std::string direction : {"up", "down", "left", "right"}) {
            for (const std::string suffix : {"", "_walking", "_punch", "_arrow", "_spellcast", "_dance"}) {
                // The row counts through 4 directions of 6 states, 24 in all: "left_punch" is at 2
                // * 6 + 2 = 14. The sheet below is 16 * 24 = 384 pixels high to hold one cell of
                // 16 for each row.
                states.push_back({{"id", direction + suffix}, {"source", {{"x", 0}, {"y", row++}}}});
            }
        }
        folder.write("dabbo.json", nlohmann::json{{"size", {{"x", 16}, {"y", 16}}}, {"default-state", "down"},
                                                  {"states", states}}.dump());
        boost::filesystem::create_directories(folder / "textures");
        ASSERT_TRUE(dz::test::makeSheet(16, 16 * 24, {{0, 0, 16, 16 * 24}}).saveToFile((folder / "textures/dabbo.png").string()));
    }

    // Writes a scene's picture and map, replacing those of the same name. The player starts at
    // tile 2,3, which is also the corner of the door's rectangle, so pressing Space right after
    // the build uses the door.
    void writeScene(const std::string& name, const std::string& doorTo, const nlohmann::json& vehicles = nullptr)
    {
        // 640 x 480 pixels make the 40 x 30 tiles at 16 pixels a tile.
        dz::test::writePicture(folder / ("maps/" + name + ".png"), 640, 480, sf::Color(60, 120, 60));
        nlohmann::json map{
            {"player", {{"start", {{"x", 2}, {"y", 3}}}, {"scale", {{"x", 1}, {"y", 1}}}, {"state", "down"}}},
            {"zones", {{{"name", "Door"}, {"transition", {{"enabled", true}, {"scene", doorTo}}}, {"rects", {"2,3,3,4"}}}}},
        };
        // A null default leaves the key out of the map altogether instead of writing a null value
        // there.
        if (!vehicles.is_null()) {
            map["vehicles"] = vehicles;
        }
        folder.write("maps/" + name + ".json", map.dump());
    }

    // The "exiting scene" and "entering scene" lines the capture holds.
    static std::vector<std::string> sceneChanges(const dz::test::LogCapture& log)
    {
        std::vector<std::string> changes;
        for (const auto& line : log.at("debug")) {
            // `rfind` with position 0 can match only at the start of the line, so this tests for a
            // prefix.
            if (line.rfind("exiting scene", 0) == 0 || line.rfind("entering scene", 0) == 0) {
                changes.push_back(line);
            }
        }
        return changes;
    }

    std::unique_ptr<dz::GameScreen> build() { return std::make_unique<dz::GameScreen>(resources, canvas); }

    // Runs the expression in the game's own Lua state and gives its value as text: a number as
    // "1", a missing value as "nil". If the chunk fails, the error message is on top of the stack
    // and is returned instead, so the comparison shows it.
    std::string global(dz::GameScreen& game, const std::string& expression)
    {
        lua_State* L = game.getLuaState();
        luaL_dostring(L, ("return tostring(" + expression + ")").c_str());
        std::string value = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
        // The text has to be copied out before this, because Lua keeps the string's memory only
        // while the value is reachable.
        lua_settop(L, 0);
        return value;
    }

    // Members are made in this order and destroyed in reverse. `resources` takes its path from
    // `folder`, so it must stay below it.
    dz::test::HeldDisplay display;
    dz::test::RecordedAudio audio;
    dz::test::TempDir folder;
    dz::ResourceManager resources{folder.path(), nullptr};
    sf::RenderTexture canvas;
};

TEST_F(GameScreenTest, BuildsEverySceneInitialisesThemInNameOrderAndEntersTheCity)
{
    dz::test::LogCapture lua("Lua");
    dz::test::LogCapture scene("Scene");
    auto game = build();
    // Comparing the whole list also proves that Lua is started once for the game, not once per
    // scene.
    EXPECT_EQ(lua.at("info"), std::vector<std::string>{"initializing Lua subsystem"});

    auto names = dz::GameScreen::sceneNames();
    std::vector<std::string> created;
    std::vector<std::string> initialised;
    for (const auto& line : scene.lines()) {
        if (line.rfind("[info] creating scene '", 0) == 0) {
            // The prefix is 23 characters long and the closing quote is one more. For 'Hospital'
            // the line has 32 characters, and 32 - 24 = 8 leaves just the name.
            created.push_back(line.substr(23, line.size() - 24));
        }
        if (line.rfind("[debug] initializing scene '", 0) == 0) {
            initialised.push_back(line.substr(28, line.size() - 29));
        }
    }
    // Scenes are created in the order of `sceneNames()` but initialised in alphabetical order, so
    // this comparison has to come before `names` is sorted.
    EXPECT_EQ(created, names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(initialised, names);
    std::string order;
    for (const auto& name : names) {
        order += name + ",";
    }
    EXPECT_EQ(global(*game, "order"), order);
    const auto lines = scene.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[debug] entering scene 'Zarvello'"), 1);
    EXPECT_EQ(game->getCurrentScene()->getName(), "Zarvello");
    EXPECT_EQ(global(*game, "Zarvello.entered"), "1");
    // The scene and the game must share one player object, since tests move the player through the
    // game and expect the scene to follow.
    EXPECT_EQ(game->getCurrentScene()->getPlayer(), game->getPlayer());
}

TEST_F(GameScreenTest, ChangingScenesExitsAndEntersOnceAndKeepsTheCity)
{
    auto game = build();
    const auto city = game->getCurrentScene();
    // The small step makes the position differ from the start tile. Without it, the check after
    // the return could not tell a remembered position from a fresh start.
    game->getPlayer()->move(3.f, 0.f); // still on the door tile
    const sf::Vector2f leftAt = game->getPlayer()->getPosition();

    dz::test::LogCapture scene("Scene");
    const auto answer = game->poll(keyPressed(sf::Keyboard::Space));
    EXPECT_EQ(answer.action, dz::ScreenAction::ChangeScene);
    EXPECT_EQ(game->getCurrentScene()->getName(), "Hospital");
    EXPECT_EQ(sceneChanges(scene), (std::vector<std::string>{"exiting scene 'Zarvello'", "entering scene 'Hospital'"}));
    // A scene that has been left gives up the player; `city` keeps the scene itself within reach
    // for this check and the one below.
    EXPECT_EQ(city->getPlayer(), nullptr);

    // Emptied so that the next comparison sees the way back alone.
    scene.clear();
    game->poll(keyPressed(sf::Keyboard::Space));
    // This compares pointers: the same city object must come back, not a newly built one with the
    // same name.
    EXPECT_EQ(game->getCurrentScene(), city);
    EXPECT_EQ(sceneChanges(scene), (std::vector<std::string>{"exiting scene 'Hospital'", "entering scene 'Zarvello'"}));
    EXPECT_EQ(game->getPlayer()->getPosition(), leftAt);
    EXPECT_EQ(global(*game, "Zarvello.entered"), "2");
    EXPECT_EQ(global(*game, "Hospital.entered"), "1");
}

TEST_F(GameScreenTest, ADoorToASceneTheGameDoesNotHaveKeepsThePlayerWhereTheyAre)
{
    // The map is replaced before the build. The build still succeeds, as a door's target is looked
    // up when the door is used.
    writeScene("Zarvello", "Atlantis");
    auto game = build();
    game->getPlayer()->move(3.f, 0.f); // still on the door tile
    const sf::Vector2f standing = game->getPlayer()->getPosition();
    dz::test::LogCapture scene("Scene");
    // Drops the calls made while the city was entered, so that the check below covers the key
    // press alone.
    audio.music->calls.clear();
    game->poll(keyPressed(sf::Keyboard::Space));
    EXPECT_EQ(game->getCurrentScene()->getName(), "Zarvello");
    EXPECT_EQ(scene.at("error"), std::vector<std::string>{"there is no scene 'Atlantis' to change to"});
    EXPECT_EQ(game->getCurrentScene()->getPlayer(), game->getPlayer());
    // Only the line: the city is neither left nor entered again.
    EXPECT_TRUE(sceneChanges(scene).empty());
    EXPECT_EQ(global(*game, "Zarvello.entered"), "1");
    EXPECT_TRUE(audio.music->calls.empty());
    EXPECT_EQ(game->getPlayer()->getPosition(), standing);
}

TEST_F(GameScreenTest, AScriptSendsThePlayerToTheMainMenuOnceItHasReturned)
{
    // J is the journal's key; this journal ends the game instead.
    folder.write("lua/Zarvello.lua", "function onJournal(scene) scene:showMainMenu(); answered = true end\n");
    auto game = build();
    // With nothing asked for yet, an update must report no action; otherwise the later answer
    // would prove nothing.
    EXPECT_EQ(game->update().action, dz::ScreenAction::None);

    const auto pressed = game->poll(keyPressed(sf::Keyboard::J));
    EXPECT_TRUE(pressed.handled);
    // The script's request is not passed on by the key press itself. It waits for the next update,
    // so the screen is not left while its script is still running.
    EXPECT_EQ(pressed.action, dz::ScreenAction::None);
    // `answered` is set after the call to `showMainMenu`, so it shows that the script ran on to
    // its end.
    EXPECT_EQ(global(*game, "Zarvello.answered"), "true");
    const auto asked = game->update();
    EXPECT_EQ(asked.action, dz::ScreenAction::ChangeScreen);
    EXPECT_EQ(boost::any_cast<std::uint16_t>(asked.data), dz::screen_id::Intro);
    // Asked once, answered once: the game plays on if it is not left.
    EXPECT_EQ(game->update().action, dz::ScreenAction::None);
}

TEST_F(GameScreenTest, TheClockGetsTheTimeSinceTheGameBegan)
{
    // Made before the game, so that the game's beginning is measured on the same hand-driven time.
    dz::ManualTime time;
    auto game = build();
    // The HUD's clock line.
    const auto clock = [&game] { return game->getHud()->getTimeText()->getString().toAnsiString(); };
    const std::string start = clock();
    // Only the last seven characters are compared here, which leaves open what precedes the time
    // at the start. The later comparisons are exact.
    EXPECT_EQ(start.substr(start.size() - 7), "7:50 AM");
    // At exactly 5 seconds the clock must still stand; at 5.02 it moves on by ten minutes. The
    // step needs more than 5 seconds, not just 5.
    time.advance(sf::seconds(5.f));
    game->update();
    EXPECT_EQ(clock(), start);
    time.advance(sf::milliseconds(20));
    game->update();
    EXPECT_EQ(clock(), "8:00 AM");
    // Scene changes do not restart it.
    game->poll(keyPressed(sf::Keyboard::Space));
    // This brings the total to 10.12 seconds, past the second step. A clock set back by the scene
    // change would not have reached 8:10 AM.
    time.advance(sf::seconds(5.1f));
    game->update();
    EXPECT_EQ(clock(), "8:10 AM");
}

TEST_F(GameScreenTest, TheSameSeedStartsTheGameOnTheSameDay)
{
    const dz::RandomSource::Scope kept(dz::RandomSource::game());
    const auto dayAfterSeeding = [this](std::uint32_t seed) {
        // The seed is set immediately before the build, so that no other draw comes between and
        // shifts the numbers the game gets.
        dz::RandomSource::game().reseed(seed);
        return build()->getHud()->getDateText()->getString().toAnsiString();
    };
    std::set<std::string> days;
    for (const std::uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        const auto day = dayAfterSeeding(seed);
        EXPECT_EQ(dayAfterSeeding(seed), day);
        days.insert(day);
    }
    // Three different days rule out a game that ignores the seed and starts on a fixed date, which
    // the comparison in the loop would accept.
    EXPECT_EQ(days.size(), 3u);
}

TEST_F(GameScreenTest, MissingOrBrokenFilesAreReportedByName)
{
    struct Case {
        // Run inside the loop and not while the list is made, so one case's damage is repaired
        // before the next begins.
        std::function<void()> damage;
        std::string message;
    };
    const std::vector<Case> cases{
        {[this] { folder.write("maps/Hospital.json", "{ broken"); }, "scene 'Hospital' (maps/Hospital.json): "},
        {[this] { boost::filesystem::remove(folder / "textures/dabbo.png"); }, "could not load player texture 'textures/dabbo.png'"},
        {[this] { boost::filesystem::remove(folder / "dabbo.json"); }, "could not load player file"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        entry.damage();
        // A fresh resource manager: the textures cached before must not hide the damage.
        dz::ResourceManager fresh{folder.path(), nullptr};
        try {
            dz::GameScreen game(fresh, canvas);
            ADD_FAILURE() << "built anyway";
        } catch (const std::runtime_error& error) {
            // Only the start of the message is fixed, because text such as the JSON parser's own
            // explanation may follow.
            EXPECT_EQ(std::string(error.what()).rfind(entry.message, 0), 0u) << error.what();
        }
        // Together these two calls restore all three files that the cases damage.
        writePlayer();
        writeScene("Hospital", "Zarvello");
    }
}

TEST_F(GameScreenTest, NamesOutsideTheResourceFolderAreRefusedNamingTheMapThatGaveThem)
{
    // Gives back a function that edits a map already on disk when it is called. `name` and `edit`
    // are captured by value, since the parameters are gone by then.
    const auto withMap = [this](const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
        return [this, name, edit] {
            auto map = nlohmann::json::parse(folder.read("maps/" + name + ".json"));
            edit(map);
            folder.write("maps/" + name + ".json", map.dump());
        };
    };
    struct Case {
        std::function<void()> damage;
        std::string message;
    };
    const std::vector<Case> cases{
        {withMap("Hospital",
             [](nlohmann::json& map) { map["items"]["../../x"] = {{"instances", {{{"x", 1}, {"y", 1}}}}}; }),
            "scene 'Hospital' (maps/Hospital.json): item '../../x' (items/../../x.json): resource name "
            "'items/../../x.json' leaves the resource folder"},
        {withMap("Hospital", [](nlohmann::json& map) { map["background-music"] = {{"file", "../../x.ogg"}}; }),
            "scene 'Hospital' (maps/Hospital.json): background-music: resource name '../../x.ogg' leaves the resource "
            "folder"},
        {withMap("Zarvello",
             [](nlohmann::json& map) {
                 // The city's map already has a `vehicles` object with its edges, so this adds the
                 // assets beside them.
                 map["vehicles"]["assets"] = {{{"name", "Climber"}, {"texture", "../../car.png"},
                     {"speed", {{"x", 1}, {"y", 2}}}, {"horn", "carhorn1"}}};
             }),
            "scene 'Zarvello' (maps/Zarvello.json): vehicle 'Climber': resource name '../../car.png' leaves the "
            "resource folder"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        entry.damage();
        try {
            dz::GameScreen game(resources, canvas);
            ADD_FAILURE() << "built anyway";
        } catch (const std::runtime_error& error) {
            // One side is a std::string, so the texts are compared in full, not the pointers.
            EXPECT_EQ(error.what(), entry.message);
        }
        // The edges are given again as in SetUp, so that the city's map is the same as before the
        // damage.
        writeScene("Zarvello", "Hospital", {{"edges", {"0,10,right"}}});
        writeScene("Hospital", "Zarvello");
    }
}

TEST_F(GameScreenTest, TheLoadingScreenHandsOverTheGameOrShowsWhyItCannot)
{
    dz::test::copyFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", folder / "fonts/mono_bold.ttf");
    const dz::test::LogCapture log("LoadingScreen");
    // Updates the loading screen until it reports an action or a failure is logged. With 2000
    // rounds of 5 milliseconds it waits at least 10 seconds, then returns an empty result, so a
    // loading that hangs fails the test instead of blocking it.
    auto finish = [&log](dz::LoadingScreen& loading) {
        for (int frame = 0; frame < 2000; ++frame) {
            auto result = loading.update();
            if (result.action != dz::ScreenAction::None || !dz::test::loadingFailure(log).empty()) {
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return dz::UpdateResult{};
    };
    // The loading screen as the game makes it: from the catalog, which hands
    // it the game screen's builder.
    const auto makeLoading = [this] {
        auto made = std::dynamic_pointer_cast<dz::LoadingScreen>(
            dz::gameScreens().byId.at(dz::screen_id::Loading)(resources, canvas));
        // ASSERT_NE cannot be used in a function that returns a value, so each caller checks for
        // null again before using the pointer.
        EXPECT_NE(made, nullptr);
        return made;
    };
    {
        const auto made = makeLoading();
        ASSERT_NE(made, nullptr);
        auto& loading = *made;
        const auto result = finish(loading);
        ASSERT_EQ(result.action, dz::ScreenAction::ScreenReady);
        // The data holds a pointer to the base type and must be taken out as exactly that; the
        // cast to the game screen comes second.
        auto game = std::dynamic_pointer_cast<dz::GameScreen>(boost::any_cast<std::shared_ptr<dz::Screen>>(result.data));
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getCurrentScene()->getName(), "Zarvello");
    }
    // Both files are well-formed JSON, so the failure has to come from what they contain. They are
    // written after the first loading has succeeded and its game is gone.
    folder.write("items/broken.json", "[]");
    folder.write("maps/EuclidHouse.json", R"({"player": {}, "items": {"broken": {"instances": [{"x": 1, "y": 1}]}}})");
    const auto made = makeLoading();
    ASSERT_NE(made, nullptr);
    auto& loading = *made;
    finish(loading);
    const auto failure = dz::test::loadingFailure(log);
    EXPECT_NE(failure.find("could not be loaded"), std::string::npos) << failure;
    // After a failure the loading screen must still offer a way out, by releasing Space.
    EXPECT_EQ(loading.poll(dz::test::keyReleased(sf::Keyboard::Space)).action, dz::ScreenAction::ChangeScreen);
}

// The game with a settings file, answering its windows as a player would:
// the quit menu with `quitChoice`, the question after a failed save with
// `saveAnswer`; every other window's text is kept in `shown`.
class GameScreenLeavingTest : public GameScreenTest {
protected:
    // A settings file whose folder is a regular file: every save fails (as
    // root too, where a read-only folder would not stop it).
    void failEverySave()
    {
        folder.write("blocker", "not a folder");
        // Going through `blocker` as if it were a folder makes the system answer "Not a
        // directory", the reason that the tests look for in the messages.
        settingsAt((folder / "blocker" / "settings.json").string());
    }
    void settingsAt(const std::string& file)
    {
        // Reading a settings file that cannot be there may say so; the name is kept.
        try {
            settings->load(file);
        } catch (const std::exception&) {
        }
        // The name must be kept even if loading threw, because the save and its lock are looked
        // for next to this file.
        ASSERT_EQ(settings->getFileName(), file);
    }

    std::unique_ptr<dz::GameScreen> buildAnswering()
    {
        // The callback reads `quitChoice` and `saveAnswer` when a window comes up, so a test may
        // still change them after the build. It captures `this`, so the game must not outlive the
        // fixture.
        auto game = std::make_unique<dz::GameScreen>(saving, canvas, dz::lua::Limits{}, [this](dz::ModalWindow& window) {
            std::string message = window.getMessage().toAnsiString();
            // Line breaks become spaces so that a message matches wherever it was wrapped.
            std::replace(message.begin(), message.end(), '\n', ' ');
            auto* options = dynamic_cast<dz::OptionsWindow*>(&window);
            unsigned choice = 0;
            if (message.rfind("Do you want to quit", 0) == 0) {
                choice = quitChoice;
            } else if (message.find("could not be saved") != std::string::npos) {
                asked.push_back(message);
                choice = saveAnswer;
            } else {
                shown.push_back(message);
            }
            // Moves the selection on from the first option: a choice of 2 takes two steps, 0 keeps
            // the first. A window without options gives a null pointer and is left as it is.
            for (unsigned step = 0; options != nullptr && step < choice; ++step) {
                options->nextSelection();
            }
        });
        // One update is run before the test goes on. A notice given at the start is then already
        // in `shown`, which the test with the second game relies on.
        game->update();
        return game;
    }

    std::shared_ptr<qor::Settings> settings = std::make_shared<qor::Settings>();
    // Unlike the base fixture's `resources`, this manager has settings. It must stay below
    // `settings`, which it is made from.
    dz::ResourceManager saving{folder.path(), settings};
    unsigned quitChoice = 2;
    unsigned saveAnswer = 0;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
};

TEST_F(GameScreenLeavingTest, AFailedSaveOnLeavingAsksAndYesLeavesWhileNoStays)
{
    struct Case {
        const char* name;
        unsigned quitChoice;   // 1 "Main Menu", 2 quit; 0: the window is closed instead
        unsigned saveAnswer;   // 0 "Yes", 1 "No"
        bool leaves;
    };
    const std::vector<Case> cases{
        {"quit, yes", 2, 0, true},
        {"quit, no", 2, 1, false},
        {"main menu, yes", 1, 0, true},
        {"main menu, no", 1, 1, false},
        {"window closed, yes", 0, 0, true},
        {"window closed, no", 0, 1, false},
    };
    // Done once for all cases, since no case makes saving possible again.
    failEverySave();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        quitChoice = testCase.quitChoice;
        saveAnswer = testCase.saveAnswer;
        asked.clear();
        auto game = buildAnswering();
        bool left = false;
        if (testCase.quitChoice == 0) {
            // Closing the window opens no quit menu, so the question about the failed save is the
            // only one to answer here.
            left = game->confirmClose();
        } else {
            const auto result = game->poll(keyPressed(sf::Keyboard::Escape));
            EXPECT_TRUE(result.handled);
            const auto expected = testCase.quitChoice == 1 ? dz::ScreenAction::ChangeScreen : dz::ScreenAction::Exit;
            // Staying must come back as None. Any other action, such as Exit after choosing the
            // main menu, is an error and not just a case of not leaving.
            EXPECT_TRUE(result.action == expected || result.action == dz::ScreenAction::None);
            left = result.action == expected;
        }
        EXPECT_EQ(left, testCase.leaves);
        // Exactly one question for one try, whether the answer was yes or no.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].rfind("The game could not be saved: Not a directory ('", 0), 0u) << asked[0];
        EXPECT_THAT(asked[0], ::testing::EndsWith("). Quit anyway?"));
        if (!testCase.leaves) {
            // Still playing: the next try asks again.
            EXPECT_FALSE(game->confirmClose());
            // The refusal must not be remembered: `saveAnswer` is still "No", and the second try
            // adds a second question.
            EXPECT_EQ(asked.size(), 2u);
        }
    }
}

// A signal ends the game without asking: the engine closes the screen with
// no window left to show, so the failure is only logged.
TEST_F(GameScreenLeavingTest, AFailedSaveWhenEndedWithoutAskingIsLoggedNotAsked)
{
    failEverySave();
    auto game = buildAnswering();
    // Capturing starts after the build, so the lines come from `close` alone.
    dz::test::LogCapture log("Engine");
    // Called without `confirmClose` before it, which is the call that may ask.
    game->close();
    EXPECT_TRUE(asked.empty());
    const auto errors = log.at("error");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.rfind("the game is left without a save: Not a directory ('", 0) == 0;
    })) << ::testing::PrintToString(errors);
}

TEST_F(GameScreenLeavingTest, ASaveThatWorksLeavesWithoutAQuestionAndIsNotWrittenTwice)
{
    settingsAt((folder / "settings.json").string());
    auto game = buildAnswering();
    dz::test::LogCapture log("Engine");
    // This call already writes the save, and `close` right after must notice that and not write
    // again; the count of exactly one log line below checks it.
    EXPECT_TRUE(game->confirmClose());
    game->close();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(boost::filesystem::is_regular_file(folder / dz::SaveFile::FileName));
    const auto lines = log.at("info");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("game saved to", 0) == 0; }),
        1);
}

TEST_F(GameScreenLeavingTest, ASecondGameOnTheSameSettingsIsToldAndDoesNotSave)
{
    settingsAt((folder / "settings.json").string());
    // The lock is taken before the game is built and held to the end of the test, in place of a
    // first game. Both are in this process, so the message names this test's own process id.
    const dz::SaveLock first((folder / dz::SaveLock::FileName).string());
    ASSERT_EQ(first.state(), dz::SaveLock::State::Held);
    auto game = buildAnswering();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Another Dabbo Zarvello is already playing with these settings (process " +
                            std::to_string(::getpid()) + "): this game will not be saved.");
    // Saving by key must fail visibly too: the scene's caption tells the player, without a window
    // that asks.
    game->poll(keyPressed(sf::Keyboard::F5));
    EXPECT_EQ(game->getCurrentScene()->getDescriptionText().getCaption().getString().toAnsiString(),
        "The game could not be saved (see the log).");
    // Leaving neither saves nor asks: the player was told at the start.
    EXPECT_TRUE(game->confirmClose());
    game->close();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(boost::filesystem::exists(folder / dz::SaveFile::FileName));
    // The lock file must still be there after the second game has closed, because it belongs to
    // `first`.
    EXPECT_EQ(folder.read(dz::SaveLock::FileName), std::to_string(::getpid()) + "\n");
}

} // namespace
