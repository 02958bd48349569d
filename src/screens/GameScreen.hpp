#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Clock.hpp"
#include "core/Screen.hpp"
#include "bridge/Interpreter.hpp"
#include "ui/ModalWindow.hpp"
#include "world/ItemInfo.hpp"

struct lua_State;

namespace dz {

class GameWorld;
class Hud;
class ItemFactory;
class Player;
class Scene;

// Screen 40: the game itself. Owns the script interpreter, the player, the
// item factory, the game clock, the HUD and all eleven scenes, of which one
// is current; forwards events, updates and drawing to it and changes scenes
// when it asks. Everything is built in the constructor (on the loading
// screen's worker thread in normal play).
class GameScreen : public Screen {
public:
    // `scriptLimits` bound every call into the scripts, `runWindow` runs every
    // window the scenes open (the game keeps the defaults: its own limits,
    // each window's own loop).
    GameScreen(ResourceManager& resourceManager, sf::RenderTarget& target, lua::Limits scriptLimits = {},
        ModalWindow::Runner runWindow = {});
    ~GameScreen() override;

    void draw() override;
    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;

    // The scene names in the order they are created; the city comes first.
    static const std::vector<std::string>& sceneNames();

    const std::shared_ptr<Scene>& getCurrentScene() const { return currentScene; }
    const std::shared_ptr<Player>& getPlayer() const { return player; }
    const std::shared_ptr<Hud>& getHud() const { return hud; }
    lua_State* getLuaState() const { return lua ? lua->state() : nullptr; }

private:
    // Reads the player file and its sprite sheet and makes the player.
    void createPlayer();
    void createScenes();
    void changeScene(const std::string& name);

    std::shared_ptr<Scene> currentScene;
    std::map<std::string, std::shared_ptr<Scene>> scenes;
    // Before the player, which points to it.
    ItemInfo playerDescription;
    std::shared_ptr<Player> player;
    std::unique_ptr<lua::Interpreter> lua;
    std::shared_ptr<ItemFactory> itemFactory;
    Clock clock;
    std::shared_ptr<GameWorld> gameWorld;
    std::shared_ptr<Hud> hud;
    ModalWindow::Runner runWindow;
};

} // namespace dz
