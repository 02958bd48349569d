#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "bridge/Interpreter.hpp"
#include "core/Letterbox.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "bridge/ScriptObject.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SpriteSheet.hpp"
#include "support/SyntheticKeys.hpp"
#include "support/WindowResources.hpp"
#include "ui/GameWorld.hpp"
#include "ui/Hud.hpp"
#include "world/ItemFactory.hpp"
#include "world/Scene.hpp"
#include "world/Player.hpp"

namespace dz::test {

// A furnished interpreter over real engine objects, the way the game screen
// sets one up: a resource folder with the window font and two item types
// ("apple" with the states idle, shine and spin; "key" with one picture), an
// item factory, a player, a parent screen on a 1280 × 720 canvas standing in
// for the scene, and recording audio services. Scripts see the globals
// `player` and `scene`, and `expect(actual, expected, what)`, which fails the
// script with a clear line when the two differ.
class LuaApiWorld {
public:
    // The interpreter is the game's kind, with the game's limits unless told otherwise.
    // `runWindow` runs the windows opened over the scenes it makes.
    explicit LuaApiWorld(lua::Limits limits = {}, ModalWindow::Runner runWindow = {})
        : runWindow(std::move(runWindow)), interpreter(std::make_unique<lua::Interpreter>(std::move(limits)))
    {
        writeItems();
        makePlayer();
        initLuaState(L, *factory, window.resources);
        pushPlayer(L, player);
        lua_setglobal(L, "player");
        scene = makeScene(window.canvas);
        pushScene(*scene);
        lua_setglobal(L, "scene");
        const auto defined = run(R"(
            function expect(actual, expected, what)
                if actual ~= expected then
                    error(string.format("%s: expected %s, got %s", what, tostring(expected), tostring(actual)), 2)
                end
            end)");
        EXPECT_FALSE(defined.has_value()) << defined.value_or("");
        // Building and entering the scene cached and played its sounds; the
        // tests look at what the scripts ask for.
        audio.music->calls.clear();
        audio.sound->calls.clear();
    }

    // Runs a chunk; the error message when it fails, nothing when it runs.
    std::optional<std::string> run(const std::string& chunk)
    {
        std::optional<std::string> failure;
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            failure = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(error without text)";
        }
        lua_settop(L, 0);
        return failure;
    }

    // Runs a chunk that must succeed.
    void script(const std::string& chunk)
    {
        const auto failure = run(chunk);
        if (failure) {
            ADD_FAILURE() << "the script failed: " << *failure << "\n" << chunk;
        }
    }

    // Runs a chunk that must fail; its error message.
    std::string scriptError(const std::string& chunk)
    {
        const auto failure = run(chunk);
        if (!failure) {
            ADD_FAILURE() << "the script ran without an error:\n" << chunk;
        }
        EXPECT_EQ(lua_gettop(L), 0);
        return failure.value_or("");
    }

    // A scene "Testland" drawing on `target`, entered, so the player is its
    // current player. Windows a script opens over it are drawn on `target`.
    std::shared_ptr<Scene> makeScene(sf::RenderTarget& target)
    {
        const SceneSetup setup{window.resources, target, dz::canvasSize(target), player, L, factory, gameWorld, hud, runWindow};
        auto made = std::make_shared<Scene>("Testland", setup);
        made->enter();
        scenes.push_back(made);
        return made;
    }

    // Pushes a "Scene" object for `scene`.
    void pushScene(Scene& scene) { lua::pushAddress(L, lua::SceneType, &scene); }

    // The engine object behind the global `name`, shared.
    template <typename T>
    std::shared_ptr<T> global(const std::string& name, const char* typeName)
    {
        lua_getglobal(L, name.c_str());
        const lua::ScriptObject* object = lua::testObject(L, -1, typeName);
        auto shared = object != nullptr ? object->share<T>() : nullptr;
        lua_settop(L, 0);
        return shared;
    }

    void collectGarbage() { lua_gc(L, LUA_GCCOLLECT); }

    WindowResources window;
    RecordedAudio audio;
    std::shared_ptr<ItemFactory> factory = std::make_shared<ItemFactory>(window.resources);
    std::shared_ptr<GameWorld> gameWorld = std::make_shared<GameWorld>(0);
    std::shared_ptr<Hud> hud;
    std::shared_ptr<Scene> scene;
    std::vector<std::shared_ptr<Scene>> scenes;
    sf::Texture playerTexture;
    ItemInfo playerInfo;
    std::shared_ptr<Player> player;
    ModalWindow::Runner runWindow;
    std::unique_ptr<lua::Interpreter> interpreter;
    lua_State* L = interpreter->state();

    ~LuaApiWorld()
    {
        // As in the game: the interpreter goes first, then the scenes.
        interpreter.reset();
    }

private:
    void writeItems()
    {
        window.folder.write("items/apple.json", R"({
            "name": "Apple", "description": "Crunchy and red", "obtainable": true,
            "size": {"x": 8, "y": 8}, "time-step": 50, "default-state": "idle",
            "states": [{"id": "idle", "source": {"x": 0, "y": 0}},
                       {"id": "shine", "source": {"x": 0, "y": 1}},
                       {"id": "spin", "source": {"x": 0, "y": 2}}]})");
        savePicture("items/apple.png", 8, 24);
        window.folder.write("items/key.json", R"({"name": "Key", "description": "Opens a door"})");
        savePicture("items/key.png", 8, 8);
        window.folder.write("maps/Testland.json", R"({"player": {"scale": {"x": 1, "y": 1}, "state": "down"}})");
    }

    void savePicture(const std::string& name, unsigned width, unsigned height)
    {
        ASSERT_TRUE(makeSheet(width, height, {{0, 0, static_cast<int>(width), static_cast<int>(height)}})
                        .saveToFile((window.folder / name).string()));
    }

    void makePlayer()
    {
        ASSERT_TRUE(playerTexture.loadFromImage(makeSheet(16, 64, {{0, 0, 16, 64}})));
        auto states = nlohmann::json::array();
        int row = 0;
        for (const std::string direction : {"down", "left", "up", "right"}) {
            states.push_back({{"id", direction}, {"source", {{"x", 0}, {"y", row++}}}});
        }
        playerInfo = nlohmann::json{{"size", {{"x", 16}, {"y", 16}}}, {"default-state", "down"}, {"states", states}}
                         .get<ItemInfo>();
        playerInfo.id = "@player";
        playerInfo.texturePointer = &playerTexture;
        player = std::make_shared<Player>(playerInfo, ItemInstanceInfo{});
        hud = std::make_shared<Hud>(window.resources, window.canvas, gameWorld, true);
    }
};

// A real game window with a screen on it, for windows that scripts run with
// exec, and the keys the player presses on it.
class KeyboardWindow {
public:
    explicit KeyboardWindow(ResourceManager& resources)
    {
        window.create(sf::VideoMode(1280, 720), "Dabbo Zarvello script window test", sf::Style::Titlebar);
        screen = std::make_unique<Screen>(resources, window);
    }

    ~KeyboardWindow() { done(); }

    KeyboardWindow(const KeyboardWindow&) = delete;
    KeyboardWindow& operator=(const KeyboardWindow&) = delete;

    // Queues key presses (X key names) that the next window a script runs
    // reads as soon as its exec starts. Should the window still be open ten
    // seconds later, it gets Escape, so a lost key fails the test instead of
    // hanging it.
    void press(const std::string& names)
    {
        done();
        queueKeys(window.getSystemHandle(), names);
        finished = false;
        const auto id = static_cast<unsigned long>(window.getSystemHandle());
        guard = std::thread([id, this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!finished) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() > deadline) {
                    ADD_FAILURE() << "the window was still open after ten seconds";
                    rescueWithEscape(id);
                    return;
                }
            }
        });
    }

    // Call when the script has returned.
    void done()
    {
        finished = true;
        if (guard.joinable()) {
            guard.join();
        }
    }

    sf::RenderWindow window;
    std::unique_ptr<Screen> screen;

private:
    std::atomic<bool> finished{true};
    std::thread guard;
};

} // namespace dz::test
