#pragma once

#include "core/Screen.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaReference.hpp"
#include "ui/ModalWindow.hpp"
#include "world/ItemInfo.hpp"
#include "world/SavedGame.hpp"
#include "world/SceneInput.hpp"
#include "world/SceneItems.hpp"
#include "world/SceneMovement.hpp"
#include "world/SceneOverlays.hpp"
#include "world/SceneRecords.hpp"
#include "world/SceneScript.hpp"
#include "world/TileInfo.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <boost/signals2/connection.hpp>
#include <nlohmann/json_fwd.hpp>
#include <spdlog/logger.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;
struct luaL_Reg;

namespace dz {

class Background;
class DebugWindow;
class DelayedSound;
class DescriptionText;
class GameWorld;
class Hud;
class Item;
class ItemFactory;
class Player;
class ResourceManager;

// What the game screen hands to every scene it builds; one for all scenes.
struct SceneSetup {
    ResourceManager& resourceManager;
    sf::RenderTarget& window;
    // The size the scenes lay out for (see canvasSize). Scenes may be built
    // on the loading worker while the main thread draws into the window, so
    // they take the camera's size from here and never ask the window.
    sf::Vector2u canvas;
    std::shared_ptr<Player> player;
    lua_State* lua = nullptr; // not owned
    std::shared_ptr<ItemFactory> itemFactory;
    std::shared_ptr<GameWorld> gameWorld;
    std::shared_ptr<Hud> hud;
    // Runs every window the scene (or its scripts) opens; empty runs the
    // window's own loop.
    ModalWindow::Runner runWindow = {};
};

// One playable area: its map with zones, the items lying around, the music,
// where the player arrives, and the script callbacks that give it behaviour.
// The game screen builds every scene at start-up and forwards events,
// updates and drawing to the one that is current.
//
// The city scene derives from this class; every operation the base calls
// on itself that a subclass may replace is virtual and called as such.
class Scene : public Screen {
public:
    // The methods of the scripts' "Scene" objects (SceneBindings.cpp).
    static const luaL_Reg LuaMethods[];

    Scene(const std::string& name, const SceneSetup& setup);
    // Gives back the registry entries of the scene's script objects while the
    // interpreter lives; once the game has closed it (it does so before its
    // scenes go) there is nothing to give back (see lua::Reference).
    ~Scene() override;

    void draw() override;
    PollResult poll(const sf::Event& event) override;
    using Screen::update;

    // Once, after every scene exists: places the items and runs onInit.
    virtual void init();
    // Takes the player: places it, wires it to the HUD, starts the music and runs onEnter.
    virtual void enter();
    // Lets the player go again, remembering where it stood.
    virtual void exit();
    // Reads the scene's script from disk again and, when it loads, runs its
    // onInit and onEnter once more; the player stays where it stands. A
    // script that fails to load (logged) leaves the old one in force: false.
    bool reloadScript();
    // `time` is the game screen's elapsed time, not a frame delta.
    virtual UpdateResult update(sf::Time time);
    // One walking step; runs on the player's animation-step signal.
    virtual void animeCallback();
    // Moves the camera after the player on maps that follow it.
    virtual void adjustView();
    virtual void toggleHighlight();
    // The player has arrived on the tile `info` describes.
    virtual void updateCurrentTile(const TileInfo& info);

    // Runs a window the scene opens until it is dismissed, through the set-up's
    // runner. Everything the scene (and its scripts) shows modally goes through here.
    virtual void runModal(ModalWindow& window);

    void showHelp();
    // A script's wish to end the game for the intro menu. It takes effect at
    // the next update, once the script has returned, as the quit menu's
    // "Main Menu" does: the game is saved on the way out. Only the current
    // scene (the one holding the player) is updated, so only it can ask.
    void requestMainMenu() { mainMenuRequested = player != nullptr; }
    // M: the map of the surroundings. Only the city has one; elsewhere the
    // description text says where to read it.
    virtual void showMap();
    // Whether cars drive over `tile` (or the tile below it, where the feet
    // of a player centred on `tile` are). Only the city has traffic.
    virtual bool inTraffic(sf::Vector2f tile) const;
    // The name of the zone the player stands in, or else the scene's name.
    std::string placeName() const;
    // The tile where the scene's map puts the player at first.
    sf::Vector2f getStartTile() const { return avatar.start; }

    // Items: placement from the map file and pickup.
    void createItems();
    // Puts the item on its tile, fits it to the grid, gives it a script
    // object and appends it. Throws when the placement lacks "x" or "y".
    void placeItem(const std::shared_ptr<Item>& item);
    // The player's attempt to take or use the item at `position` in the list.
    void pickupItem(std::size_t position);
    // Appends the item as it is (scripts use it). Without a placement of
    // its own it does not come back after a pickup. False when the scene
    // takes no more items from scripts (SceneItems::ScriptItemLimit).
    bool addItem(const std::shared_ptr<Item>& item);
    // Removes the first entry holding this very item; no respawn, no sound.
    void removeItem(const std::shared_ptr<Item>& item);

    // Moves the player by the held arrow keys; true when it moved.
    bool walkPlayer(float step);
    // The player to the top-left corner of `tile`. A scene that is not
    // current moves the place where the player will arrive instead.
    void setPlayerTile(sf::Vector2f tile);
    // The tile under the centre of the player; on a scene that is not
    // current, under the centre the player will have on arrival.
    sf::Vector2f getPlayerTile() const;

    // The player's place in tiles, fractions kept: its top-left corner while
    // the scene is current, otherwise where it will arrive.
    sf::Vector2f getPlayerPlace() const;
    // Writes what the scene keeps between visits into `game`: where the
    // player arrives and the map's items that were taken. `now` is the game
    // screen's time.
    virtual void saveInto(SavedGame& game, sf::Time now) const;
    // Puts back what saveInto wrote, before the scene is entered; the saved
    // game's own tile is the arrival place of its current scene. A place
    // outside the map throws a SaveError.
    virtual void restoreFrom(const SavedGame& game, sf::Time now);
    const std::string& getName() const { return name; }
    const std::shared_ptr<Background>& getBackground() const { return background; }
    // The player while the scene is current, otherwise null.
    const std::shared_ptr<Player>& getPlayer() const { return player; }
    DescriptionText& getDescriptionText() const { return overlays.description(); }
    // The items lying in the scene, in the order they are drawn and picked up.
    const std::vector<std::shared_ptr<Item>>& getItems() const { return sceneItems->items(); }
    sf::View& getView() { return movement->view(); }
    const sf::View& getView() const { return movement->view(); }

protected:
    // The key and mouse-wheel table; the rest of poll stops the walk.
    PollResult privatePollHandler(const sf::Event& event);

    // Hooks for subclasses; the base scene does nothing in them.
    virtual void beforeDraw();
    virtual void afterDraw();
    virtual void customUpdateCurrentTile(const TileInfo& info);

    const std::shared_ptr<spdlog::logger>& getLogger() const { return logger; }

private:
    // The key table works on the scene's parts.
    friend class SceneInput;

    void readMapFile();
    // False when there is a script and it does not load.
    bool loadScript();

    void refreshDebugLine(sf::Time time);
    // What the camera shows, in world pixels.
    sf::FloatRect seenArea() const;

    // How far round the view items still animate, and round the player
    // solid things are looked at for a step.
    static constexpr float NearbyMargin = 128.f;

    std::string name;
    bool mainMenuRequested = false;
    ModalWindow::Runner windowRunner;
    lua_State* luaState;
    std::shared_ptr<spdlog::logger> logger;

    // `saved` moved onto the map and out of its blocked areas.
    sf::Vector2f openPlace(sf::Vector2f saved) const;

    SceneScript script;
    SceneOverlays overlays;
    SceneInput input;
    std::shared_ptr<Background> background;
    std::unique_ptr<SceneItems> sceneItems;
    std::unique_ptr<SceneMovement> movement;
    std::string musicFile;
    std::weak_ptr<Player> weakPlayer;
    std::shared_ptr<Player> player;
    std::weak_ptr<Hud> weakHud;
    std::shared_ptr<Hud> hud;
    sf::Vector2f playerPosition;
    AvatarInfo avatar;
    TileInfo currentTile;
    std::shared_ptr<ItemFactory> itemFactory;
    sf::Time currentTime;
    // The boxes of the scene's solid things, gathered for each step.
    std::vector<sf::FloatRect> solids;
    std::unique_ptr<DelayedSound> walkingSound;
    std::unique_ptr<DelayedSound> pickupSound;
    // Cut when the scene goes, whatever exit did or did not do.
    boost::signals2::scoped_connection stepConnection;
};

} // namespace dz
