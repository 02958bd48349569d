#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Clock.hpp"
#include "core/Screen.hpp"
#include "bridge/Interpreter.hpp"
#include "audio/SoundCaptions.hpp"
#include "ui/ModalWindow.hpp"
#include "world/ItemInfo.hpp"
#include "world/SaveFile.hpp"
#include "world/SaveLock.hpp"
#include "world/SaveSlots.hpp"
#include "world/SavedGame.hpp"

struct lua_State;

namespace dz {

class ErrorLine;
class SoundCaptionLines;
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
    // With `saved`, the game is put back as it was saved before any scene
    // is entered (a SaveError says what in it cannot be used).
    GameScreen(ResourceManager& resourceManager, sf::RenderTarget& target, lua::Limits scriptLimits = {},
        ModalWindow::Runner runWindow = {}, const std::optional<SavedGame>& saved = std::nullopt);
    ~GameScreen() override;

    void draw() override;
    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;
    // Leaving the game (to the menu, by quitting or closing the window) saves it.
    void close() override;
    // Closing the window saves first; when that fails the player is asked
    // whether to quit anyway.
    bool confirmClose() override;

    // The game as it stands, for a save.
    SavedGame snapshot() const;
    // Writes the snapshot to the autosave slot beside the settings file;
    // false (and logged) when there is no such file, the player has no
    // health left, another game holds the save lock or the file cannot be
    // written.
    bool save();
    // Writes the snapshot into `slot`: the autosave (save), the quick save
    // of F5 or a slot the player chose; false (and logged) as save.
    bool saveTo(SaveSlot slot);
    // The save slots beside this game's settings file; empty without one.
    std::optional<SaveSlots> saveSlots() const;
    // Whether the player is safe where they stand now: what the timed
    // autosave waits for and what every save is marked with.
    Safety safety() const;
    // The autosave of this game's settings file; empty when the game has
    // no settings file to put it beside.
    std::optional<SaveFile> saveFile() const;
    // What the game can check in a saved game: its scenes and item types.
    static SaveChecks saveChecks(ResourceManager& resourceManager);
    // A message shown in a window over the first frame (why a saved game
    // could not be loaded, for one).
    void showOnStart(std::string message);

    // How often the game saves itself during play (once the player is
    // safe, see safety).
    static constexpr float AutoSaveSeconds = 180.f;

    // The scene names in the order they are created; the city comes first.
    static const std::vector<std::string>& sceneNames();
    // The pictures and sounds building the game reads, in the order it reads
    // them: the player's sheet, then scene by scene (the city first) its map
    // picture, its items' sheets and, in the city, the cars' sheets; the
    // sounds every scene and the city's traffic keep at hand. A file missing
    // here is read when needed, as always; one here nobody asks for is read
    // for nothing, so only what the content names is listed.
    static std::pair<std::vector<std::string>, std::vector<std::string>> filesToPreload(
        const ResourceManager& resources);

    const std::shared_ptr<Scene>& getCurrentScene() const { return currentScene; }
    const std::shared_ptr<Player>& getPlayer() const { return player; }
    const std::shared_ptr<Hud>& getHud() const { return hud; }
    lua_State* getLuaState() const { return lua ? lua->state() : nullptr; }

private:
    // Reads the player file and its sprite sheet and makes the player.
    void createPlayer();
    void createScenes();
    void changeScene(const std::string& name);
    void restore(const SavedGame& saved);
    struct SaveAttempt {
        bool saved = false;
        std::string failure; // why writing failed; empty when it was not tried
    };
    SaveAttempt attemptSave(SaveSlot slot);
    // Saves before the game is left. When that fails, a window asks whether
    // to leave anyway; false keeps the player in the game.
    bool mayLeave();
    // Whether a scene's answer leaves the game (to the menu or out of it).
    static bool leaves(ScreenAction action, const boost::any& data);
    // F5 and F9; true when the key was one of them.
    std::optional<PollResult> pollSaveKeys(const sf::Event& event);
    // F7 (load a chosen slot) and F8 (save into a chosen slot).
    std::optional<PollResult> pollSlotKeys(const sf::Event& event);
    // Loads `slot` through the loading screen, not saving on the way out.
    PollResult loadSlot(SaveSlot slot);
    // Developer mode's F6: the current scene's script and the item
    // descriptions read again from disk.
    void reloadContent();
    // Developer mode: the latest script error in red at the bottom.
    void showScriptErrors();
    // Reads the captions file and starts listening for the sounds played.
    void startSoundCaptions();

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
    sf::Time lastSave;
    // The player's health at the last update, and when it last went down.
    int lastHealth = 0;
    std::optional<sf::Time> lastHit;
    std::string startMessage;
    bool loadRequested = false;
    // Saved (or the player chose to go without) on the way out already.
    bool leaving = false;
    // Empty without a settings file to put the save beside.
    std::unique_ptr<SaveLock> saveLock;
    // Only in developer mode.
    std::unique_ptr<ErrorLine> errorLine;
    // Only with sound captions switched on.
    std::unique_ptr<SoundCaptionLines> soundCaptionLines;
    SoundCaptions soundCaptions;
};

} // namespace dz
