// What the game does with broken content: the shipped resource folder with
// one file damaged at a time, loaded the way the game loads it (a loading
// screen building the game screen on its worker), then played for a moment
// and left. Every case either plays on with the problem logged, or stops at
// the loading screen with a message that names the broken file and leads
// back to the menu. Nothing may end the process.

#include <algorithm>
#include <chrono>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/AudioLocator.hpp"
#include "audio/MusicAudio.hpp"
#include "audio/SfxAudio.hpp"
#include "core/KeyState.hpp"
#include "resources/ResourceManager.hpp"
#include "screens/GameScreen.hpp"
#include "screens/LoadingScreen.hpp"
#include "support/Display.hpp"
#include "support/Fifo.hpp"
#include "support/LoadingFailure.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"
#include "support/WindowResources.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace {

namespace fs = boost::filesystem;

// The loggers whose lines the cases look at.
const std::vector<std::string> WatchedLoggers{"Scene", "Lua", "Audio", "LoadingScreen", "Traffic", "Engine"};

// ---------------------------------------------------------------- damage

using Damage = std::function<void(const fs::path& file)>;

void replaceWith(const fs::path& file, const std::string& content)
{
    fs::remove(file);
    fs::create_directories(file.parent_path());
    std::ofstream stream(file.string(), std::ios::binary);
    stream << content;
}

Damage missing()
{
    return [](const fs::path& file) { fs::remove(file); };
}

Damage content(std::string text)
{
    return [text](const fs::path& file) { replaceWith(file, text); };
}

// The file's own bytes, cut in half: a picture, sound or font that breaks off.
Damage truncated()
{
    return [](const fs::path& file) {
        std::ifstream stream(fs::canonical(file).string(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        replaceWith(file, bytes.substr(0, bytes.size() / 2));
    };
}

// The JSON document with one change made by `edit`.
Damage editJson(std::function<void(nlohmann::json&)> edit)
{
    return [edit](const fs::path& file) {
        std::ifstream stream(fs::canonical(file).string());
        auto document = nlohmann::json::parse(stream);
        edit(document);
        replaceWith(file, document.dump(2));
    };
}

// The script with `text` added at its end.
Damage appendScript(std::string text)
{
    return [text](const fs::path& file) {
        std::ifstream stream(fs::canonical(file).string());
        std::string script((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        replaceWith(file, script + "\n" + text + "\n");
    };
}

// A small valid PNG picture where another kind of file belongs.
Damage pictureInstead()
{
    return [](const fs::path& file) {
        fs::remove(file);
        sf::Image image;
        image.create(4, 4, sf::Color::Red);
        const auto temporary = file.parent_path() / "picture-instead.png";
        ASSERT_TRUE(image.saveToFile(temporary.string()));
        fs::rename(temporary, file);
    };
}

// A WAV file whose header claims four gigabytes of samples that are not there.
Damage hugeSoundHeader()
{
    return [](const fs::path& file) {
        std::string header = "RIFF\xff\xff\xff\xff" "WAVEfmt ";
        const auto put32 = [&header](std::uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8) {
                header.push_back(static_cast<char>((value >> shift) & 0xff));
            }
        };
        const auto put16 = [&header](std::uint16_t value) {
            header.push_back(static_cast<char>(value & 0xff));
            header.push_back(static_cast<char>(value >> 8));
        };
        put32(16);
        put16(1);     // PCM
        put16(1);     // mono
        put32(44100); // samples per second
        put32(88200);
        put16(2);
        put16(16);
        header += "data";
        put32(0xfffffff0u);
        header += std::string(64, '\0');
        replaceWith(file, header);
    };
}

// A FIFO in place of the file: whoever opens it to read blocks until a
// writer comes (the watcher lets a blocked reader go after a while, so a
// case that fails does not hang).
Damage fifo()
{
    return [](const fs::path& file) {
        fs::remove(file);
        ASSERT_TRUE(dz::test::makeFifo(file.string()));
    };
}

// A link in place of the file to a file outside the resource folder holding `text`.
Damage linkOut(std::string text)
{
    return [text](const fs::path& file) {
        // Beside the resource folder, in the case's own temp folder.
        auto outside = file.parent_path();
        while (outside.filename() != "Resources") {
            outside = outside.parent_path();
        }
        outside = outside.parent_path() / ("elsewhere-" + file.filename().string());
        std::ofstream(outside.string(), std::ios::binary) << text;
        fs::remove(file);
        fs::create_symlink(outside, file);
    };
}

// The file's own bytes, copied outside the resource folder and linked to.
Damage linkOutToItself()
{
    return [](const fs::path& file) {
        std::ifstream stream(fs::canonical(file).string(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        linkOut(bytes)(file);
    };
}

// A PNG file whose header claims a picture of 30000 x 30000 pixels.
Damage hugePictureHeader()
{
    return [](const fs::path& file) {
        sf::Image image;
        image.create(2, 2, sf::Color::Blue);
        const auto temporary = file.parent_path() / "huge-picture.png";
        ASSERT_TRUE(image.saveToFile(temporary.string()));
        std::ifstream stream(temporary.string(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        fs::remove(temporary);
        // Width and height are the first fields of the IHDR chunk, at bytes 16 and 20.
        for (const int at : {16, 20}) {
            bytes[at] = 0;
            bytes[at + 1] = 0;
            bytes[at + 2] = static_cast<char>(0x75);
            bytes[at + 3] = static_cast<char>(0x30);
        }
        replaceWith(file, bytes);
    };
}

// ---------------------------------------------------------------- the game

// The game as far as it got: the loading screen, and the game screen if it was built.
struct GameRun {
    std::string failure;     // the loading screen's message, or the error its constructor raised
    bool built = false;      // the game screen was handed over
    std::string playError;   // an error that escaped the game while playing: it would end the game
    bool loadingShown = false; // the loading screen itself could be made
    bool menuOnSpace = false; // after a failure, Space leads back to the intro menu
};

// What a case does once the game runs, besides the common few frames.
using Exercise = std::function<void(dz::GameScreen&)>;

// Puts the player on `tile` of the current scene as if it had walked there.
void standOn(dz::GameScreen& game, sf::Vector2f tile)
{
    auto& scene = *game.getCurrentScene();
    scene.setPlayerTile(tile);
    scene.updateCurrentTile(scene.getBackground()->getTileInfo(scene.getPlayerTile()));
}

sf::Event pressed(sf::Keyboard::Key key)
{
    return dz::test::keyPressed(key);
}

Exercise pressSpaceOn(sf::Vector2f tile)
{
    return [tile](dz::GameScreen& game) {
        standOn(game, tile);
        game.poll(pressed(sf::Keyboard::Space));
    };
}

// Picks up the first item of the city whose placement calls `function`.
Exercise pickUpItemCalling(std::string function)
{
    return [function](dz::GameScreen& game) {
        auto& scene = *game.getCurrentScene();
        const auto& items = scene.getItems();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index]->getPlacement().onSelect == function) {
                scene.pickupItem(index);
                return;
            }
        }
        ADD_FAILURE() << "no item calls " << function;
    };
}

// Picks up the city's item of type `type` that a script made (it has no
// placement record), then lets far more than any respawn delay pass.
Exercise pickUpMadeItemAndWait(std::string type)
{
    return [type](dz::GameScreen& game) {
        auto& scene = *game.getCurrentScene();
        const auto& items = scene.getItems();
        // Placed items the walk before picked up may come back meanwhile:
        // only the made ones of the type are counted.
        const auto madeLying = [&scene, &type] {
            const auto& lying = scene.getItems();
            return std::count_if(lying.begin(), lying.end(), [&type](const auto& item) {
                return item->getDescription().id == type && item->getPlacement().id.empty();
            });
        };
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index]->getDescription().id == type && items[index]->getPlacement().id.empty()) {
                const auto made = madeLying();
                scene.pickupItem(index);
                // Far beyond any delay and any time the game has run so far.
                scene.update(sf::seconds(1.e6f));
                EXPECT_EQ(madeLying(), made - 1) << "a made item came back";
                return;
            }
        }
        ADD_FAILURE() << "no made " << type;
    };
}

// ---------------------------------------------------------------- cases

enum class Outcome {
    Plays,   // the game is built and plays; `expected` is logged
    Refused, // the loading screen shows a message containing `expected`
};

struct Case {
    std::string resource; // the kind of resource, for the table
    std::string fault;
    std::string file;     // relative to the resource folder
    Damage damage;
    Outcome outcome;
    std::string expected;       // Plays: text of a logged line; Refused: text of the message
    std::string level = "warning"; // Plays: the level of that line
    Exercise exercise = nullptr;
};

// Runs every case and checks its outcome; prints the cases as a table.
void check(const std::vector<Case>& cases, const std::function<GameRun(const Case&)>& runCase);

class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(1280, 720));
        ASSERT_TRUE(fs::exists(fs::path(DZ_RESOURCE_DIR) / "maps/Zarvello.json"))
            << "the resource folder has not been built";
    }

    void TearDown() override
    {
        dz::AudioLocator::_music = savedMusic;
        dz::AudioLocator::_sound = savedSound;
    }

    // A resource folder that reads like the shipped one: folders are made,
    // files are hard links to the shipped files (copies where the file system
    // has none), so damaging one replaces a link. Not symbolic links: the
    // game refuses a link that leads out of its folder.
    static void mirror(const fs::path& from, const fs::path& to)
    {
        for (fs::recursive_directory_iterator entry(from), end; entry != end; ++entry) {
            const auto target = to / fs::relative(entry->path(), from);
            if (fs::is_directory(entry->path())) {
                fs::create_directories(target);
            } else {
                boost::system::error_code error;
                fs::create_hard_link(fs::canonical(entry->path()), target, error);
                if (error) {
                    fs::copy_file(fs::canonical(entry->path()), target);
                }
            }
        }
    }

    GameRun play(const fs::path& folder, const Exercise& exercise)
    {
        GameRun run;
        dz::ResourceManager resources(folder, nullptr);
        // The real services, so sounds and music are read from the files.
        dz::AudioLocator::_music = std::make_shared<dz::MusicAudio>(resources);
        dz::AudioLocator::_sound = std::make_shared<dz::SfxAudio>(resources);
        // The game's scripts with tighter limits than the game's own, so that
        // a script that never ends costs the case a second, not five.
        const auto builder = [](dz::ResourceManager& files, sf::RenderTarget& target) -> std::shared_ptr<dz::Screen> {
            dz::lua::Limits limits;
            limits.callTime = std::chrono::seconds(1);
            limits.memory = std::size_t{64} << 20;
            return std::make_shared<dz::GameScreen>(files, target, limits);
        };
        // The loading screen tells why it gave up in its error line.
        const dz::test::LogCapture loadingLog("LoadingScreen");
        std::unique_ptr<dz::LoadingScreen> loading;
        try {
            loading = std::make_unique<dz::LoadingScreen>(resources, canvas, builder);
        } catch (const std::exception& error) {
            run.failure = error.what();
            return run;
        }
        run.loadingShown = true;
        std::shared_ptr<dz::Screen> screen;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end) {
            const auto result = loading->update();
            if (result.action == dz::ScreenAction::ScreenReady) {
                screen = boost::any_cast<std::shared_ptr<dz::Screen>>(result.data);
                break;
            }
            if (!dz::test::loadingFailure(loadingLog).empty()) {
                break;
            }
            loading->draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!screen) {
            run.failure = dz::test::loadingFailure(loadingLog);
            if (run.failure.empty()) {
                ADD_FAILURE() << "the game was still loading after two minutes";
                return run;
            }
            run.menuOnSpace = loading->poll(dz::test::keyReleased(sf::Keyboard::Space)).action
                == dz::ScreenAction::ChangeScreen;
            return run;
        }
        run.built = true;
        loading.reset();
        auto game = std::dynamic_pointer_cast<dz::GameScreen>(screen);
        screen.reset();
        try {
            playAWhile(*game, exercise);
            // Leaving the game runs the current scene's onExit.
            game.reset();
        } catch (const std::exception& error) {
            run.playError = error.what();
        }
        dz::AudioLocator::_music.reset();
        dz::AudioLocator::_sound.reset();
        return run;
    }

    // A few frames of walking, looking and zooming, then the case's own doing.
    static void playAWhile(dz::GameScreen& game, const Exercise& exercise)
    {
        bool rightHeld = true;
        const dz::KeyState::Override keys([&rightHeld](sf::Keyboard::Key key) {
            return rightHeld && key == sf::Keyboard::Right;
        });
        game.poll(pressed(sf::Keyboard::Right));
        for (int frame = 0; frame < 20; ++frame) {
            game.update();
            game.draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        rightHeld = false;
        game.poll(dz::test::keyReleased(sf::Keyboard::Right));
        for (const auto key : {sf::Keyboard::H, sf::Keyboard::Num0, sf::Keyboard::A, sf::Keyboard::Space}) {
            game.poll(pressed(key));
            game.update();
            game.draw();
        }
        sf::Event wheel{};
        wheel.type = sf::Event::MouseWheelScrolled;
        wheel.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
        wheel.mouseWheelScroll.delta = 1.f;
        game.poll(wheel);
        if (exercise) {
            exercise(game);
        }
        for (int frame = 0; frame < 5; ++frame) {
            game.update();
            game.draw();
        }
    }

    // Each case on its own copy of the shipped resources, with its one file damaged.
    void runCases(const std::vector<Case>& cases)
    {
        check(cases, [this](const Case& entry) {
            dz::test::TempDir temp;
            // A folder of its own, so that a case can put files beside it.
            const auto folder = temp / "Resources";
            mirror(DZ_RESOURCE_DIR, folder);
            entry.damage(folder / entry.file);
            return play(folder, entry.exercise);
        });
    }

    dz::test::HeldDisplay display;
    sf::RenderTexture canvas;
    std::shared_ptr<dz::IAudio> savedMusic = dz::AudioLocator::_music;
    std::shared_ptr<dz::IAudio> savedSound = dz::AudioLocator::_sound;
};

std::string describe(const GameRun& run)
{
    if (!run.playError.empty()) {
        return "GAME ENDS: " + run.playError;
    }
    if (!run.built) {
        return std::string(run.loadingShown ? "refused: " : "no loading screen: ") + run.failure.substr(0, 160);
    }
    return "plays";
}

// Everything one case logged, over all watched loggers.
struct Logs {
    Logs()
    {
        for (const auto& name : WatchedLoggers) {
            captures.push_back(std::make_unique<dz::test::LogCapture>(name));
        }
    }
    // Whether a line at `level` holds `text`; a "*" in the text stands for
    // anything (a line number, a path).
    bool has(const std::string& level, const std::string& text) const
    {
        for (const auto& capture : captures) {
            for (const auto& line : capture->at(level)) {
                if (holds(line, text)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Every line logged at `level`, for a failure message.
    std::string all(const std::string& level) const
    {
        std::string text;
        for (const auto& capture : captures) {
            for (const auto& line : capture->at(level)) {
                text += "\n  " + line;
            }
        }
        return text;
    }
    static bool holds(const std::string& line, const std::string& pattern)
    {
        std::size_t from = 0;
        std::size_t start = 0;
        while (true) {
            const auto star = pattern.find('*', start);
            const auto part = pattern.substr(start, star == std::string::npos ? std::string::npos : star - start);
            const auto found = line.find(part, from);
            if (found == std::string::npos) {
                return false;
            }
            if (star == std::string::npos) {
                return true;
            }
            from = found + part.size();
            start = star + 1;
        }
    }
    std::vector<std::unique_ptr<dz::test::LogCapture>> captures;
};

void check(const std::vector<Case>& cases, const std::function<GameRun(const Case&)>& runCase)
{
    std::ostringstream table;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.resource + " / " + entry.fault + " (" + entry.file + ")");
        Logs logs;
        const auto started = std::chrono::steady_clock::now();
        const GameRun run = runCase(entry);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(run.playError.empty()) << "an error escaped the game while playing: " << run.playError;
        if (entry.outcome == Outcome::Refused) {
            EXPECT_FALSE(run.built) << "the game was built anyway";
            EXPECT_NE(run.failure.find(entry.expected), std::string::npos)
                << "the message does not name the file: " << run.failure;
            // Without its fonts the loading screen cannot be made at all; the
            // engine then ends the game with the message (the e2e flows show it).
            if (run.loadingShown) {
                EXPECT_TRUE(run.menuOnSpace) << "Space does not lead back to the menu";
            }
        } else {
            EXPECT_TRUE(run.built) << "refused: " << run.failure;
            if (!entry.expected.empty()) {
                EXPECT_TRUE(logs.has(entry.level, entry.expected))
                    << "no " << entry.level << " line with \"" << entry.expected << "\"; the " << entry.level
                    << " lines:" << logs.all(entry.level);
            }
        }
        table << "| " << std::left << std::setw(14) << entry.resource << " | " << std::setw(26) << entry.fault << " | "
              << std::setw(36) << entry.file << " | " << describe(run);
        if (run.built && !entry.expected.empty()) {
            table << " (" << entry.level << ": " << entry.expected << ")";
        }
        table << " [" << std::fixed << std::setprecision(1) << took.count() << " s]\n";
    }
    std::cout << table.str();
}

} // namespace

TEST_F(BadContentTest, MapFiles)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // The city's map file: the city cannot exist without it.
        {"map JSON", "missing", "maps/Zarvello.json", missing(), refused, "maps/Zarvello.json"},
        {"map JSON", "empty", "maps/Zarvello.json", content(""), refused, "maps/Zarvello.json"},
        {"map JSON", "invalid syntax", "maps/Zarvello.json", content("{\"zones\": [}"), refused, "maps/Zarvello.json"},
        {"map JSON", "wrong types", "maps/Zarvello.json",
            editJson([](json& map) { map["zones"][0]["name"] = 12; }), refused, "maps/Zarvello.json"},
        {"map JSON", "wrong types", "maps/Zarvello.json",
            editJson([](json& map) { map["background-music"]["file"] = true; }), refused, "maps/Zarvello.json"},
        {"map JSON", "unknown state", "maps/Zarvello.json",
            editJson([](json& map) { map["player"]["state"] = "floating"; }), plays, "floating", "error"},
        {"map JSON", "unknown item state", "maps/Zarvello.json",
            editJson([](json& map) { map["items"]["mime"]["default-state"] = "juggling"; }), refused,
            "maps/Zarvello.json"},
        {"map JSON", "unknown item type", "maps/Zarvello.json",
            editJson([](json& map) { map["items"]["unicorn"] = {{"instances", {{{"x", 1}, {"y", 1}}}}}; }), refused,
            "items/unicorn.json"},
        // A plain scene's map file: without it the scene is an empty room.
        {"map JSON", "missing", "maps/Hospital.json", missing(), plays, "no json file loaded for scene 'Hospital'"},
        {"map JSON", "invalid syntax", "maps/Hospital.json", content("[1, 2"), refused, "maps/Hospital.json"},
        {"map JSON", "wrong types", "maps/Hospital.json",
            editJson([](json& map) { map["player"]["stepsize"] = "fast"; }), refused, "maps/Hospital.json"},
        // Tiles of a fraction of a pixel make billions of them.
        {"map JSON", "tiny tiles", "maps/Hospital.json",
            editJson([](json& map) { map["background"]["tiles"] = {{"x", 0.05}, {"y", 0.05}}; }), refused,
            "scene 'Hospital' (maps/Hospital.json): background: tiles of 0.05x0.05 pixels: a tile is at least 1 pixel"},
        {"map JSON", "tiny tiles", "maps/Zarvello.json",
            editJson([](json& map) { map["background"]["tiles"] = {{"x", 0.01}, {"y", 16}}; }), refused,
            "scene 'Zarvello' (maps/Zarvello.json): background: tiles of 0.01x16 pixels"},
        // Opening a FIFO blocks: never opened, it reads as a file that is not there.
        {"map JSON", "FIFO", "maps/Zarvello.json", fifo(), refused,
            "resource file 'maps/Zarvello.json' is not a regular file"},
        {"map JSON", "link out of the folder", "maps/Hospital.json", linkOutToItself(), refused,
            "resource name 'maps/Hospital.json' leaves the resource folder"},
        // Without it the player would arrive invisible in the map's corner.
        {"map JSON", "no player record", "maps/Hospital.json", editJson([](json& map) { map.erase("player"); }),
            refused, "scene 'Hospital' (maps/Hospital.json): the map has no \"player\" record"},
    });
    // Names that climb out of the resource folder are refused, naming the map.
    runCases({
        {"map JSON", "item outside the folder", "maps/Hospital.json",
            editJson([](json& map) { map["items"]["../../x"] = {{"instances", {{{"x", 1}, {"y", 1}}}}}; }), refused,
            "scene 'Hospital' (maps/Hospital.json): item '../../x' (items/../../x.json): resource name "
            "'items/../../x.json' leaves the resource folder"},
        {"map JSON", "music outside the folder", "maps/Zarvello.json",
            editJson([](json& map) { map["background-music"]["file"] = "../../music.wav"; }), refused,
            "scene 'Zarvello' (maps/Zarvello.json): background-music: resource name '../../music.wav' leaves the "
            "resource folder"},
    });
}

TEST_F(BadContentTest, MapPictures)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // Map pictures: the scene has no ground to draw.
        {"map picture", "missing", "maps/Zarvello.png", missing(), plays,
            "could not load map picture 'maps/Zarvello.png'"},
        {"map picture", "empty", "maps/Hospital.png", content(""), plays,
            "could not load map picture 'maps/Hospital.png'"},
        {"map picture", "invalid syntax", "maps/Zarvello.png", truncated(), plays,
            "could not load map picture 'maps/Zarvello.png'"},
        {"map picture", "wrong type", "maps/Hospital.png", content("RIFF....WAVEfmt "), plays,
            "could not load map picture 'maps/Hospital.png'"},
        {"map picture", "huge header", "maps/Hospital.png", hugePictureHeader(), plays,
            "could not load map picture 'maps/Hospital.png': picture 'maps/Hospital.png' is 30000x30000 pixels, more "
            "than the 64 megapixels a picture may have"},
        {"map picture", "FIFO", "maps/Hospital.png", fifo(), plays,
            "could not load map picture 'maps/Hospital.png': resource file 'maps/Hospital.png' is not a regular file"},
        {"map picture", "link out of the folder", "maps/Hospital.png", linkOutToItself(), refused,
            "resource name 'maps/Hospital.png' leaves the resource folder"},
    });
}

TEST_F(BadContentTest, ItemDescriptionsAndPictures)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // Item descriptions, read when the scenes place their items.
        {"item JSON", "missing", "items/mime.json", missing(), refused, "items/mime.json"},
        {"item JSON", "empty", "items/mime.json", content(""), refused, "items/mime.json"},
        {"item JSON", "invalid syntax", "items/mime.json", content("{\"name\": \"Mime\""), refused, "items/mime.json"},
        {"item JSON", "wrong types", "items/mime.json",
            editJson([](json& item) { item["frame-count"] = "four"; }), refused, "items/mime.json"},
        {"item JSON", "wrong types", "items/mime.json",
            editJson([](json& item) { item["states"][0]["source"] = {{"x", "left"}}; }), refused, "items/mime.json"},
        {"item JSON", "unknown state", "items/mime.json",
            editJson([](json& item) { item["default-state"] = "juggling"; }), refused, "items/mime.json"},
        {"item picture", "missing", "items/mime.png", missing(), refused, "items/mime.png"},
        {"item picture", "empty", "items/mime.png", content(""), refused, "items/mime.png"},
        {"item picture", "invalid syntax", "items/mime.png", truncated(), refused, "items/mime.png"},
        {"item picture", "wrong type", "items/mime.png", content("not a picture"), refused, "items/mime.png"},
        {"item picture", "huge header", "items/mime.png", hugePictureHeader(), refused,
            "picture 'items/mime.png' is 30000x30000 pixels, more than the 64 megapixels a picture may have"},
        {"item picture", "FIFO", "items/mime.png", fifo(), refused,
            "resource file 'items/mime.png' is not a regular file"},
        {"item picture", "link out of the folder", "items/mime.png", linkOutToItself(), refused,
            "resource name 'items/mime.png' leaves the resource folder"},
        {"item JSON", "FIFO", "items/mime.json", fifo(), refused, "items/mime.json' is not a regular file"},
        {"item JSON", "link out of the folder", "items/mime.json", linkOutToItself(), refused,
            "resource name 'items/mime.json' leaves the resource folder"},
    });
}

TEST_F(BadContentTest, PlayerFileAndPicture)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // The player.
        {"player file", "missing", "dabbo.json", missing(), refused, "could not load player file"},
        {"player file", "empty", "dabbo.json", content(""), refused, "dabbo.json"},
        {"player file", "invalid syntax", "dabbo.json", content("{\"states\": ["), refused, "dabbo.json"},
        {"player file", "wrong types", "dabbo.json",
            editJson([](json& player) { player["size"] = {{"x", -32}}; }), refused, "dabbo.json"},
        {"player file", "unknown state", "dabbo.json",
            editJson([](json& player) { player["default-state"] = "levitating"; }), refused, "dabbo.json"},
        {"player file", "state missing", "dabbo.json",
            editJson([](json& player) {
                auto& states = player["states"];
                for (auto state = states.begin(); state != states.end(); ++state) {
                    if ((*state)["id"] == "right_walking") {
                        states.erase(state);
                        break;
                    }
                }
            }),
            refused, "dabbo.json"},
        {"player picture", "missing", "textures/dabbo.png", missing(), refused, "textures/dabbo.png"},
        {"player picture", "invalid syntax", "textures/dabbo.png", truncated(), refused, "textures/dabbo.png"},
    });
}

TEST_F(BadContentTest, SceneScripts)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // Scene scripts: a script that fails is reported, its scene plays without it.
        {"scene script", "missing", "lua/Zarvello.lua", missing(), plays, "No scene luafile found", "debug"},
        {"scene script", "empty", "lua/Zarvello.lua", content(""), plays, "loading scene lua file", "debug"},
        {"scene script", "invalid syntax", "lua/Zarvello.lua", content("function onInit(scene"), plays,
            "could not load scene lua file", "error"},
        {"scene script", "runtime error", "lua/Hospital.lua", content("local x = nil .. 'a'"), plays,
            "could not load scene lua file", "error"},
        {"scene script", "wrong types", "lua/Zarvello.lua", content("onInit = 5\nonEnter = {}\n"), plays, ""},
        {"scene script", "wrong argument", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) Log.info({}) end"), plays, "string expected", "error"},
        {"scene script", "unknown state", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) scene:getPlayer():setBaseState('hovering') end"), plays,
            "hovering", "error"},
        {"scene script", "error in onInit", "lua/Zarvello.lua",
            appendScript("function onInit(scene) error('broken onInit') end"), plays, "broken onInit", "error"},
        {"scene script", "error in onEnter", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) error('broken onEnter') end"), plays, "broken onEnter", "error"},
        {"scene script", "error in onExit", "lua/Zarvello.lua",
            appendScript("function onExit(scene) error('broken onExit') end"), plays, "broken onExit", "error"},
        {"scene script", "error in onTileUpdate", "lua/Zarvello.lua",
            appendScript("function onTileUpdate(scene, x, y) error('broken onTileUpdate') end"), plays,
            "broken onTileUpdate", "error"},
        {"scene script", "error in zone onSelect", "lua/Zarvello.lua",
            appendScript("function onFountain(scene, zone) error('broken onFountain') end"), plays, "broken onFountain",
            "error", pressSpaceOn({116.f, 68.f})},
        {"scene script", "error in item onSelect", "lua/Zarvello.lua",
            appendScript("function onMime(scene, item) error('broken onMime') end"), plays, "broken onMime", "error",
            pickUpItemCalling("onMime")},
        {"scene script", "bad answer", "lua/Zarvello.lua",
            appendScript("function onMime(scene, item) return {} end"), plays, "unsupported return type", "error",
            pickUpItemCalling("onMime")},
        {"scene script", "endless require", "lua/Hospital.lua", content("require('Hospital.lua')"), plays,
            "could not load 'require' lua file", "error"},
        {"required script", "missing", "lua/common.lua", missing(), plays, "could not load 'require' lua file",
            "error"},
        // A FIFO would block the loading thread; a link out of the folder
        // would run a script from anywhere.
        {"scene script", "FIFO", "lua/Hospital.lua", fifo(), plays,
            "could not load scene lua file '*lua/Hospital.lua' because: '*lua/Hospital.lua' is not a regular file",
            "error"},
        {"scene script", "link out of the folder", "lua/Zarvello.lua", linkOut("error('the outside script ran')"),
            plays, "could not load scene lua file '*lua/Zarvello.lua' because: resource name 'lua/Zarvello.lua' "
                   "leaves the resource folder",
            "error"},
        {"required script", "FIFO", "lua/common.lua", fifo(), plays,
            "could not load 'require' lua file '*lua/common.lua' because: *'*lua/common.lua' is not a regular file",
            "error"},
        {"required script", "link out of the folder", "lua/common.lua", linkOut("error('the outside script ran')"),
            plays, "could not load scene lua file '*lua/Zarvello.lua' because: *lua/Zarvello.lua:*: resource name "
                   "'lua/common.lua' leaves the resource folder",
            "error"},
        // Scripts that would hang the game, eat the machine's memory, free
        // objects still in use or open windows while the game is being built:
        // each is stopped with a script error and the game plays on.
        {"scene script", "endless onInit", "lua/Zarvello.lua",
            appendScript("function onInit(scene) while true do end end"), plays,
            "scene 'Zarvello': callback 'onInit' took too long", "error"},
        {"scene script", "endless onEnter", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) local turns = 0 while true do turns = turns + 1 end end"), plays,
            "scene 'Zarvello': callback 'onEnter' took too long", "error"},
        {"scene script", "endless onTileUpdate", "lua/Zarvello.lua",
            appendScript("function onTileUpdate(scene, x, y) while true do end end"), plays,
            "scene 'Zarvello': callback 'onTileUpdate' took too long", "error"},
        {"scene script", "endless zone onSelect", "lua/Zarvello.lua",
            appendScript("function onFountain(scene, zone) while true do pcall(error) end end"), plays,
            "scene 'Zarvello': callback 'onFountain' took too long", "error", pressSpaceOn({116.f, 68.f})},
        {"scene script", "endless top level", "lua/Hospital.lua", content("while true do end"), plays,
            "scene 'Hospital': the top level of its script took too long", "error"},
        {"scene script", "endless allocation", "lua/Zarvello.lua",
            appendScript("function onEnter(scene)\n"
                         "local all = {} while true do all[#all + 1] = ('x'):rep(1 << 20) .. #all end end"),
            plays,
            "scene 'Zarvello': callback 'onEnter' went over the scripts' memory limit", "error"},
        {"scene script", "allocation at top level", "lua/Hospital.lua",
            content("hoard = {} while true do hoard[#hoard + 1] = ('x'):rep(1 << 20) .. #hoard end"), plays,
            "scene 'Hospital': the top level of its script went over the scripts' memory limit", "error"},
        {"scene script", "calls a finaliser", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) local item = ItemFactory.createItem('mime') item:__gc() end"), plays,
            "lua/Zarvello.lua:*attempt to call a nil value (method '__gc')", "error"},
        {"scene script", "reads a finaliser", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) local text = scene:getDescriptionWindow()\n"
                         "local finalise = text.__gc or getmetatable(text).__gc finalise(text) end"),
            plays, "lua/Zarvello.lua:*attempt to call a nil value (local 'finalise')", "error"},
        {"scene script", "message in onInit", "lua/Zarvello.lua",
            appendScript("function onInit(scene) Utils.showModal(scene, 'Welcome!') end"), plays,
            "scene 'Zarvello': windows cannot open while the scene loads", "error"},
        {"scene script", "question in onEnter", "lua/Zarvello.lua",
            appendScript("function onEnter(scene) Common.ask(scene, 'Ready?') end"), plays,
            "scene 'Zarvello': windows cannot open while the scene loads", "error"},
        {"scene script", "window:exec in onInit", "lua/Hospital.lua",
            appendScript("function onInit(scene) scene:createModal(ModalType.Options):exec() end"), plays,
            "scene 'Hospital': windows cannot open while the scene loads", "error"},
    });
    // Items a script makes and adds have no placement: picking one up whose
    // type has a respawn delay must not bring the game down when it is due.
    runCases({
        {"scene script", "made item respawns", "lua/Zarvello.lua",
            appendScript("function onInit(scene) local coin = ItemFactory.createItem('coin'); "
                         "coin:setObtainable(true); scene:addItem(coin) end"),
            plays, "", "warning", pickUpMadeItemAndWait("coin")},
    });
}

TEST_F(BadContentTest, Fonts)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // Fonts: the loading screen cannot show anything without its own two.
        {"font", "missing", "fonts/hobo.ttf", missing(), refused, "hobo.ttf"},
        {"font", "empty", "fonts/mono_bold.ttf", content(""), refused, "mono.ttf"},
        {"font", "wrong type", "fonts/hobo.ttf", pictureInstead(), refused, "hobo.ttf"},
        {"font", "missing", "fonts/Anonymous.ttf", missing(), plays, "could not load font 'fonts/Anonymous.ttf'"},
        // FreeType opens a cut-off font and reads its glyphs lazily: no warning, and no crash either.
        {"font", "invalid syntax", "fonts/Anonymous.ttf", truncated(), plays, ""},
        {"font", "FIFO", "fonts/hobo.ttf", fifo(), refused, "resource file 'fonts/hobo.ttf' is not a regular file"},
        {"font", "FIFO", "fonts/Anonymous.ttf", fifo(), plays,
            "resource file 'fonts/Anonymous.ttf' is not a regular file"},
    });
}

TEST_F(BadContentTest, SoundsAndMusic)
{
    using nlohmann::json;
    [[maybe_unused]] const Outcome plays = Outcome::Plays;
    [[maybe_unused]] const Outcome refused = Outcome::Refused;
    runCases({
        // Sounds and music: the game plays on in silence.
        {"sound", "missing", "sounds/walking.wav", missing(), plays, "could not load audio file 'sounds/walking.wav'"},
        {"sound", "empty", "sounds/pickup.wav", content(""), plays, "could not load audio file 'sounds/pickup.wav'"},
        {"sound", "invalid syntax", "sounds/walking.wav", truncated(), plays, ""},
        {"sound", "wrong type", "sounds/walking.wav", pictureInstead(), plays,
            "could not load audio file 'sounds/walking.wav'"},
        // The header's claim of gigabytes is not believed: the few samples there are play.
        {"sound", "huge header", "sounds/walking.wav", hugeSoundHeader(), plays, ""},
        {"sound", "missing", "sounds/playground.wav", missing(), plays, ""},
        {"sound", "huge header", "sounds/playground.wav", hugeSoundHeader(), plays, ""},
        {"sound", "missing", "sounds/carhorn1.wav", missing(), plays, ""},
        {"music", "missing", "music/zarvello.wav", missing(), plays, "could not load audio file 'music/zarvello.wav'"},
        {"music", "empty", "music/zarvello.wav", content(""), plays, "could not load audio file 'music/zarvello.wav'"},
        {"music", "invalid syntax", "music/zarvello.wav", truncated(), plays, ""},
        {"music", "wrong type", "music/zarvello.wav", pictureInstead(), plays,
            "could not load audio file 'music/zarvello.wav'"},
        {"music", "huge header", "music/zarvello.wav", hugeSoundHeader(), plays, ""},
        // A FIFO blocks whoever opens it: the game plays on in silence.
        {"sound", "FIFO", "sounds/pickup.wav", fifo(), plays,
            "could not load audio file 'sounds/pickup.wav': resource file 'sounds/pickup.wav' is not a regular file"},
        {"music", "FIFO", "music/zarvello.wav", fifo(), plays,
            "could not load audio file 'music/zarvello.wav': resource file 'music/zarvello.wav' is not a regular file"},
    });
}
