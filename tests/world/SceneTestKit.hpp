#pragma once

// A small world for scene tests: a resource folder with a 640 x 480 map
// picture (40 x 30 tiles of 16 pixels), two item types, the window font, a
// player with every state the scene selects, a HUD, an interpreter and a
// 1280 x 720 canvas. Each test writes the map file and script it needs and
// then builds its scene.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "core/Letterbox.hpp"
#include "core/KeyState.hpp"
#include "resources/ResourceManager.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaTestSupport.hpp"
#include "bridge/ScriptObject.hpp"
#include "support/Display.hpp"
#include "support/RecordingAudio.hpp"
#include "support/TempDir.hpp"
#include "support/WindowResources.hpp"
#include "ui/GameWorld.hpp"
#include "ui/Hud.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/Item.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace dz::test {

// Keys the test holds down; everything else reads as released.
class SceneHeldKeys {
public:
    SceneHeldKeys() : override([this](sf::Keyboard::Key key) { return keys.count(key) > 0; }) {}

    void hold(std::initializer_list<sf::Keyboard::Key> held) { keys.insert(held); }
    void release(sf::Keyboard::Key key) { keys.erase(key); }
    void releaseAll() { keys.clear(); }

private:
    std::set<sf::Keyboard::Key> keys;
    KeyState::Override override;
};

// A scene whose modal windows answer the keys the test scripted instead of
// waiting for a real keyboard, and whose drawing hooks can be watched.
class ScriptedScene : public Scene {
public:
    using Scene::Scene;
    using Scene::privatePollHandler;

    // Each window the scene runs takes the next list of keys; a window with
    // no list left is dismissed with Escape.
    std::vector<std::vector<sf::Keyboard::Key>> answers;
    // The text of each window that ran, in order.
    std::vector<std::string> shown;
    // The text a window showed after each scripted key that left it open.
    std::vector<std::string> turnedTo;
    std::vector<ModalWindow::Alignment> alignments;
    std::vector<sf::Vector2f> boxSizes;
    // The option labels of each options window, empty for other windows.
    std::vector<std::vector<std::string>> options;
    std::function<void()> before;
    std::function<void()> after;
    std::function<void(const TileInfo&)> tileHook;

    void runModal(ModalWindow& window) override
    {
        shown.push_back(window.getText().getString().toAnsiString());
        alignments.push_back(window.getAlignment());
        boxSizes.push_back(window.getBox().getSize());
        std::vector<std::string> labels;
        if (const auto* choices = dynamic_cast<const OptionsWindow*>(&window)) {
            for (const auto& option : choices->getOptions()) {
                labels.push_back(option->getString().toAnsiString());
            }
        }
        options.push_back(labels);
        std::vector<sf::Keyboard::Key> keys{sf::Keyboard::Escape};
        if (!answers.empty()) {
            keys = answers.front();
            answers.erase(answers.begin());
        }
        for (const auto key : keys) {
            const auto answer = window.poll(keyPressed(key));
            if (answer.handled && answer.action == ScreenAction::CloseWindow) {
                return;
            }
            window.poll(keyReleased(key));
            turnedTo.push_back(window.getText().getString().toAnsiString());
        }
        ADD_FAILURE() << "the scripted keys did not close the window";
    }

protected:
    void beforeDraw() override
    {
        if (before) {
            before();
        }
    }
    void afterDraw() override
    {
        if (after) {
            after();
        }
    }
    void customUpdateCurrentTile(const TileInfo& info) override
    {
        if (tileHook) {
            tileHook(info);
        }
    }
};

class SceneKit : public ::testing::Test {
protected:
    static constexpr const char* Name = "Test";

    void SetUp() override
    {
        installWindowFont(folder);
        ASSERT_TRUE(canvas.create(1280, 720));
        writePicture("maps/Test.png", 640, 480, sf::Color::Red);
        writePicture("items/gem.png", 16, 16, sf::Color::Green);
        writePicture("items/statue.png", 32, 32, sf::Color::Blue);
        folder.write("items/gem.json",
            R"({"name": "Gem", "description": "A shiny gem", "obtainable": true, "respawn-delay": 5})");
        folder.write("items/statue.json", R"({"name": "Statue", "description": "Cold stone", "solid": true})");

        sf::Image sheet;
        sheet.create(16, 16 * 30, sf::Color::White);
        ASSERT_TRUE(playerTexture.loadFromImage(sheet));
        playerInfo = nlohmann::json{{"size", {{"x", 16}, {"y", 16}}}, {"default-state", "down"},
                                    {"states", playerStates()}}
                         .get<ItemInfo>();
        playerInfo.id = "@player";
        playerInfo.texturePointer = &playerTexture;
        player = std::make_shared<Player>(playerInfo, ItemInstanceInfo{});
        hud = std::make_shared<Hud>(resources, canvas, gameWorld, true);

        lua::registerObjectType(L, "Scene", nullptr);
        lua::registerObjectType(L, "Item", nullptr);
        lua::registerObjectType(L, "Zone", nullptr);
    }

    void TearDown() override
    {
        // Scenes go before the interpreter they registered their objects in.
        scenes.clear();
    }

    // Every state the game selects for the player, one row each.
    static nlohmann::json playerStates()
    {
        auto states = nlohmann::json::array();
        int row = 0;
        for (const std::string direction : {"up", "down", "left", "right", ""}) {
            for (const std::string suffix : {"", "_walking", "_punch", "_arrow", "_spellcast", "_dance"}) {
                states.push_back({{"id", direction + suffix}, {"source", {{"x", 0}, {"y", row++}}},
                    {"frame-count", 1}});
            }
        }
        return states;
    }

    void writePicture(const std::string& name, unsigned width, unsigned height, sf::Color color) const
    {
        sf::Image image;
        image.create(width, height, color);
        const auto file = folder / name;
        boost::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(image.saveToFile(file.string()));
    }

    void writeMap(const nlohmann::json& map, const std::string& name = Name) const
    {
        folder.write("maps/" + name + ".json", map.dump());
    }

    void writeScript(const std::string& script, const std::string& name = Name) const
    {
        folder.write("lua/" + name + ".lua", script);
    }

    // A map with the player arriving on tile (2, 3) at scale 1, facing down.
    static nlohmann::json basicMap()
    {
        return {{"player", {{"start", {{"x", 2}, {"y", 3}}}, {"scale", {{"x", 1}, {"y", 1}}}, {"state", "down"}}}};
    }

    SceneSetup setup() { return SceneSetup{resources, canvas, dz::canvasSize(canvas), player, L, factory, gameWorld, hud}; }

    ScriptedScene& makeScene(const std::string& name = Name)
    {
        scenes.push_back(std::make_unique<ScriptedScene>(name, setup()));
        return *scenes.back();
    }

    // The value of a Lua expression, as text.
    std::string eval(const std::string& expression)
    {
        const std::string chunk = "return tostring(" + expression + ")";
        if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
            const std::string message = lua_tostring(L, -1);
            lua_settop(L, 0);
            return "error: " + message;
        }
        std::string value = lua_tostring(L, -1);
        lua_settop(L, 0);
        return value;
    }

    // What the script wrote into its `calls` list, joined with commas.
    std::string calls(const std::string& name = Name) { return eval("table.concat(" + name + ".calls, ',')"); }

    // The engine object behind a registry reference, or null.
    void* referenced(int reference, const char* type)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
        auto* object = lua::testObject(L, -1, type);
        void* address = object != nullptr ? object->get() : nullptr;
        lua_settop(L, 0);
        return address;
    }

    // The registry entry whose object of `type` points to `address`, or 0.
    int referenceTo(const void* address, const char* type)
    {
        int found = 0;
        lua_pushnil(L);
        while (found == 0 && lua_next(L, LUA_REGISTRYINDEX) != 0) {
            if (lua_isinteger(L, -2)) {
                const auto* object = lua::testObject(L, -1, type);
                if (object != nullptr && object->get() == address) {
                    found = static_cast<int>(lua_tointeger(L, -2));
                }
            }
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return found;
    }

    // A script that writes every callback into `calls`.
    static std::string recordingScript(const std::string& extra = "")
    {
        return R"(
calls = {}
function onInit(scene) table.insert(calls, "init") end
function onEnter(scene) table.insert(calls, "enter") end
function onExit(scene) table.insert(calls, "exit") end
function onTileUpdate(scene, x, y) table.insert(calls, ("tile %g %g"):format(x, y)) end
)" + extra;
    }

    HeldDisplay display;
    ManualTime time;
    RecordedAudio audio;
    TempDir folder;
    ResourceManager resources{folder.path(), nullptr};
    sf::RenderTexture canvas;
    sf::Texture playerTexture;
    ItemInfo playerInfo;
    std::shared_ptr<Player> player;
    std::shared_ptr<GameWorld> gameWorld = std::make_shared<GameWorld>(0);
    std::shared_ptr<Hud> hud;
    std::shared_ptr<ItemFactory> factory = std::make_shared<ItemFactory>(resources);
    LuaState L;
    std::vector<std::unique_ptr<ScriptedScene>> scenes;
};

} // namespace dz::test
