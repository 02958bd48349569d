/*
 * Builds and runs a playable area: the constructor reads the map file and script and creates the
 * parts that hold items, movement and overlays, and the remaining methods pass events, time and
 * drawing on to them. Call order matters: init() places the items, enter() takes the player in,
 * poll(), update() and draw() serve the running scene, and exit() lets the player go. Between
 * enter() and exit() the player object holds the position; outside that span playerPosition stands
 * in for it, which is why several methods branch on `player`. Walking is driven by the player's
 * animation signal through animeCallback(), not by update().
 */
#include "world/Scene.hpp"

#include "audio/AudioLocator.hpp"
#include "audio/DelayedSound.hpp"
#include "bridge/ScriptObject.hpp"
#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "core/Messages.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "world/Background.hpp"
#include "world/BlockedAreas.hpp"
#include "world/Item.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/Zone.hpp"

#include <algorithm>

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace dz {

namespace {

// Only the city has a map; indoors and abroad M says where to read it.
constexpr const char* NoMapHere = "The city map (M) can only be read out in the streets of Zarvello.";

constexpr float WalkingSoundInterval = 275.f;
constexpr float PickupSoundInterval = 250.f;

} // namespace

// Members are initialised in the order the class declares them, so `logger` is ready when script,
// overlays and input receive it. The player and HUD are kept as weak pointers here; enter() turns
// them into owning ones for as long as the scene is current.
Scene::Scene(const std::string& name, const SceneSetup& setup)
    : Screen(setup.resourceManager, setup.window),
      name(name),
      windowRunner(setup.runWindow ? setup.runWindow : [](ModalWindow& window) { window.exec(); }),
      luaState(setup.lua),
      logger(log::initializeLogger("Scene")),
      script(name, setup.lua, logger),
      overlays(setup.resourceManager, setup.window, logger),
      input(*this, logger),
      weakPlayer(setup.player),
      weakHud(setup.hud),
      itemFactory(setup.itemFactory)
{
    logger->info("creating scene '{}'", name);
    readMapFile();

    if (luaState != nullptr) {
        lua::pushAddress(luaState, lua::SceneType, this);
        script.adoptSceneObject();
    }
    // Runs before background, sceneItems and movement are built, so those three pointers are still
    // null while the script file is being loaded. The result is ignored: a scene whose script
    // fails to load is still built.
    loadScript();

    background = std::make_shared<Background>(name, resourceManager, target);
    addDrawable(background);
    sceneItems = std::make_unique<SceneItems>(name, background, itemFactory, luaState, logger);
    const sf::Vector2f canvas(setup.canvas);
    movement = std::make_unique<SceneMovement>(background, target, sf::View(sf::FloatRect(0.f, 0.f, canvas.x, canvas.y)));
    // Items and movement work from the same blocked areas. The items get their copy first, because
    // the list is moved into movement afterwards and must not be read again.
    auto blocked = readBlockedAreas(*background);
    sceneItems->setBlocked(blocked);
    movement->setBlocked(std::move(blocked));

    walkingSound = DelayedSound::create("sounds/walking.wav", WalkingSoundInterval, resourceManager);
    pickupSound = DelayedSound::create("sounds/pickup.wav", PickupSoundInterval, resourceManager);

    // Needs both the start tile from readMapFile() and the background that converts tiles to
    // pixels, so it comes last. restoreFrom() or setPlayerTile() may replace it before the player
    // arrives.
    playerPosition = background->tileToPixel(avatar.start);
}

// Defined here rather than in the header, where DelayedSound is only forward-declared: destroying
// a unique_ptr needs the complete type.
Scene::~Scene() = default;

// A missing map file is only logged and leaves the avatar, callbacks and music at their defaults.
// A file that holds an object without "player" is an error and ends the construction with an
// exception.
void Scene::readMapFile()
{
    const auto document = resourceManager.getSharedJson("maps/" + name + ".json");
    if (!document) {
        logger->warn("no json file loaded for scene '{}'", name);
        return;
    }
    if (document->is_object()) {
        if (!document->contains("player")) {
            throw std::runtime_error(message::missingPlayerRecord());
        }
        avatar = document->at("player").get<AvatarInfo>();
    }
    script.setCallbacks(document->get<CallbackInfo>());
    if (document->is_object() && document->contains("background-music")) {
        const auto music = document->at("background-music").get<BackgroundMusic>();
        if (!music.file.empty()) {
            try {
                ResourceManager::checkName(music.file);
            } catch (const std::runtime_error& error) {
                // The game screen adds the scene and its map file.
                throw std::runtime_error(fmt::format("background-music: {}", error.what()));
            }
            // Set only once the name has passed the check. Without music it stays empty, and
            // enter() and exit() hand it to the music player all the same.
            musicFile = music.file;
            AudioLocator::music().cacheAudio(musicFile);
            AudioLocator::music().setLoop(musicFile, true);
        }
    }
    logger->debug("loaded json file for scene '{}'", name);
}

// Having no script file counts as success. False means that the path was refused or that an
// existing file did not load.
bool Scene::loadScript()
{
    std::string fileName;
    try {
        fileName = resourceManager.getFilename("lua/" + name + ".lua");
    } catch (const std::runtime_error& refused) {
        // A link that leads out of the resource folder: the scene plays without it.
        logger->error("could not load scene lua file '{}' because: {}",
            (resourceManager.getFolder() / ("lua/" + name + ".lua")).string(), refused.what());
        return false;
    }
    // With an error code exists() does not throw; a path whose status cannot be read gives false
    // and is treated like a scene without a script.
    boost::system::error_code error;
    if (!boost::filesystem::exists(fileName, error)) {
        logger->debug("No scene luafile found at {}", fileName);
        return true;
    }
    if (!loadSceneLuaFile(*this, fileName, luaState)) {
        logger->warn("Could not load scene luafile {}", fileName);
        return false;
    }
    return true;
}

bool Scene::reloadScript()
{
    logger->info("reloading the script of scene '{}'", name);
    if (!loadScript()) {
        return false;
    }
    // Also reached when there is no script file, since loadScript() returns true then. onEnter
    // follows only in the scene that holds the player, as it would on a real arrival.
    script.onInit();
    if (player) {
        script.onEnter();
    }
    return true;
}

void Scene::init()
{
    logger->debug("initializing scene '{}'", name);
    // The items come first so that the script's onInit finds them in place.
    createItems();
    script.onInit();
}

void Scene::enter()
{
    logger->debug("entering scene '{}'", name);
    player = weakPlayer.lock();
    hud = weakHud.lock();
    if (!player) {
        logger->error("scene '{}' has no player to take in", name);
        return;
    }

    // Position, scale, origin and state are set before the arrival tile is worked out below,
    // because getPlayerTile() measures the centre of the player as it stands in the world.
    player->setPosition(playerPosition);
    player->setScale(avatar.scale);
    player->setOrigin(avatar.origin);
    // A scene without a "player" object names no state: the player keeps
    // the one it has. A state the sprite sheet lacks is reported and
    // skipped, so one broken map does not end the game at its door.
    if (!avatar.state.empty()) {
        try {
            player->setBaseState(avatar.state);
        } catch (const std::runtime_error& error) {
            logger->error("scene '{}' cannot give the player its state: {}", name, error.what());
        }
    }

    // Assigning to the scoped connection cuts the one it held before, so entering again does not
    // make the player take two steps per signal. The callback captures `this`, so the connection
    // must not outlive the scene.
    stepConnection = player->animationStep.connect([this] { animeCallback(); });
    addUpdateable(player);

    const TileInfo arrival = background->getTileInfo(getPlayerTile());
    // May run the script's onTileUpdate, which then comes before onEnter. currentTile survives
    // exit(), so a player who returns to the very tile last recorded triggers no tile update.
    updateCurrentTile(arrival);
    overlays.showZoneName(arrival, hud.get());

    overlays.wireHud(*player, hud);
    AudioLocator::music().play(musicFile);
    script.onEnter();
}

void Scene::exit()
{
    logger->debug("exiting scene '{}'", name);
    if (player) {
        // Removes every listener of these three signals, not just the ones this scene connected.
        // It happens before onExit, so changes the script makes there no longer reach them.
        player->healthChanged.disconnect_all_slots();
        player->balanceChanged.disconnect_all_slots();
        player->animationStep.disconnect_all_slots();
    }
    script.onExit();
    if (player) {
        // Read after onExit, while `player` is still set, so a script that moves the player on
        // leaving decides where it stands on the next visit.
        playerPosition = player->getPosition();
        removeUpdateable(player);
    }
    player.reset();
    hud.reset();
    AudioLocator::music().pause(musicFile);
}

void Scene::draw()
{
    // The camera must be settled first: both the target's view and the area passed to the items
    // are taken from it.
    adjustView();
    target.setView(fitted(movement->view(), target));
    Screen::draw();
    // Comes after the base class has drawn and before the items, so whatever a subclass draws here
    // lies beneath the items and the player.
    beforeDraw();
    sceneItems->draw(target, seenArea());
    if (player) {
        target.draw(*player);
    }
    // From here on drawing uses canvas coordinates, so the overlays keep their place on screen
    // while the camera moves.
    target.setView(canvasView(target));
    overlays.draw(hud.get());
    afterDraw();
}

sf::FloatRect Scene::seenArea() const
{
    const auto& view = movement->view();
    // An SFML view stores its centre, so half the size is taken off to get the corner: centre
    // (500, 400) and size (800, 600) give a rectangle from (100, 100), 800 wide and 600 high.
    return {view.getCenter() - view.getSize() / 2.f, view.getSize()};
}

void Scene::beforeDraw() {}

void Scene::afterDraw() {}

void Scene::customUpdateCurrentTile(const TileInfo&) {}

void Scene::runModal(ModalWindow& window)
{
    // Checked here too, so that a runner handed in behaves as the game's,
    // and the refusal names the scene.
    ModalWindow::requireWindowThread(fmt::format("scene '{}'", name));
    windowRunner(window);
}

void Scene::showHelp()
{
    input.help();
}

void Scene::showMap()
{
    getDescriptionText().setText(NoMapHere);
}

// ---------------------------------------------------------------- items

void Scene::createItems()
{
    sceneItems->createFromMap();
}

void Scene::placeItem(const std::shared_ptr<Item>& item)
{
    sceneItems->place(item);
}

void Scene::pickupItem(std::size_t position)
{
    const auto& items = sceneItems->items();
    if (position >= items.size() || !items[position]) {
        return;
    }
    // The item's script may change the list (even remove this very item),
    // so hold on to the item itself, not to its place in the list.
    const auto item = items[position];

    bool received = false;
    const auto& onSelect = item->getPlacement().onSelect;
    std::optional<bool> answer;
    if (onSelect && !onSelect->empty()) {
        answer = script.onSelectItem(*onSelect, sceneItems->reference(item));
    }
    // An answer from the script overrides the default. False leaves the item lying; true takes it
    // out of the scene without adding it to the player here or showing the pickup message. Only
    // without an answer does isObtainable() decide.
    if (answer) {
        if (!*answer) {
            return;
        }
    } else if (item->isObtainable() && player) {
        player->addItem(item);
        received = true;
    } else {
        return;
    }

    // currentTime is the time of the latest update(), the same clock that respawnDue() is given.
    sceneItems->takeAway(item, currentTime);
    pickupSound->play();
    if (received) {
        overlays.description().setMessage("Picked up " + item->getDescription().name);
    }
}

bool Scene::addItem(const std::shared_ptr<Item>& item)
{
    return sceneItems->add(item);
}

void Scene::removeItem(const std::shared_ptr<Item>& item)
{
    sceneItems->discard(item);
}

// ---------------------------------------------------------------- input

PollResult Scene::poll(const sf::Event& event)
{
    auto result = privatePollHandler(event);
    if (result.handled) {
        return result;
    }
    // Reached only for events the key table did not handle. It asks for the keys held now rather
    // than looking at the event, so releasing one of two arrows keeps the player walking.
    if (player && player->walking() && !SceneMovement::anyArrowHeld()) {
        SceneMovement::stopWalking(*player);
    }
    return {};
}

PollResult Scene::privatePollHandler(const sf::Event& event)
{
    return input.handle(event);
}

// ---------------------------------------------------------------- movement

bool Scene::walkPlayer(float step)
{
    if (!player) {
        return false;
    }
    // People, animals and stalls stand in the way; only those within a
    // stride or two can.
    const float margin = 2.f * step + NearbyMargin;
    const auto body = player->getGlobalBounds();
    sceneItems->solidBoxesNear(
        {body.left - margin, body.top - margin, body.width + 2.f * margin, body.height + 2.f * margin}, solids);
    return movement->walk(*player, step, solids);
}

void Scene::animeCallback()
{
    // The tile is looked up again only after a real move; a blocked step leaves it alone.
    if (walkPlayer(avatar.stepsize)) {
        updateCurrentTile(background->getTileInfo(getPlayerTile()));
    }
    // Requested on each animation step, even when something blocks the way.
    walkingSound->play();
}

bool Scene::inTraffic(sf::Vector2f) const
{
    return false;
}

std::string Scene::placeName() const
{
    if (currentTile.type == TileInfo::Type::Zone) {
        // The pointer form of any_cast gives null instead of throwing when the tile's info holds
        // something else; that case and an unnamed zone both fall back to the scene's name.
        if (const auto* zone = boost::any_cast<Zone>(&currentTile.info); zone != nullptr && !zone->name.empty()) {
            return zone->name;
        }
    }
    return name;
}

// Changes the position only. The current tile, its texts and the script's onTileUpdate wait for
// the next updateCurrentTile().
void Scene::setPlayerTile(sf::Vector2f tile)
{
    const auto position = background->tileToPixel(tile);
    if (player) {
        player->setPosition(position);
    } else {
        playerPosition = position;
    }
}

sf::Vector2f Scene::getPlayerPlace() const
{
    // The pixel position of tile (1, 1) serves as the size of one tile. With tiles of 32 by 32, a
    // player at pixel (80, 48) is at place (2.5, 1.5). A size of zero gives 0 instead of a
    // division by zero.
    const auto tile = background->tileToPixel({1.f, 1.f});
    const auto position = player ? player->getPosition() : playerPosition;
    return {tile.x > 0.f ? position.x / tile.x : 0.f, tile.y > 0.f ? position.y / tile.y : 0.f};
}

void Scene::saveInto(SavedGame& game, sf::Time now) const
{
    // Replaces any earlier entry for this scene as a whole. It works for scenes the player is not
    // in as well, since getPlayerPlace() falls back to the arrival position.
    game.scenes[name] = SavedScene{getPlayerPlace(), sceneItems->taken(now)};
}

void Scene::restoreFrom(const SavedGame& game, sf::Time now)
{
    std::optional<sf::Vector2f> arrival;
    const auto saved = game.scenes.find(name);
    if (saved != game.scenes.end()) {
        arrival = saved->second.arrival;
        sceneItems->restoreTaken(saved->second.taken, now);
    }
    // The scene the game was saved in takes the game's own tile, which wins over the arrival
    // stored in its scene entry.
    if (game.scene == name) {
        arrival = game.tile;
    }
    if (!arrival) {
        return;
    }
    // Only playerPosition changes, which enter() reads and exit() overwrites, so a call while the
    // player is inside would have no lasting effect. A place off the map is moved by openPlace(),
    // not refused.
    playerPosition = background->tileToPixel(openPlace(*arrival));
}

sf::Vector2f Scene::openPlace(sf::Vector2f saved) const
{
    // A save from before the map changed (or edited by hand) may put the
    // player off the map or inside a wall; the nearest open tile will do.
    const auto map = background->getWorldTileRect();
    auto place = saved;
    // std::clamp needs an upper bound no lower than the lower one, so a map smaller than one tile
    // is left out. On a map 40 tiles wide and 30 high, a saved place of (45.5, 10) becomes (39,
    // 10).
    if (map.width >= 1.f && map.height >= 1.f) {
        place.x = std::clamp(place.x, 0.f, map.width - 1.f);
        place.y = std::clamp(place.y, 0.f, map.height - 1.f);
    }
    const auto& blocked = movement->getBlocked();
    const auto open = [this, &blocked](sf::Vector2f tile) {
        const auto first = background->tileToPixel(tile);
        const auto last = background->tileToPixel(tile + sf::Vector2f(1.f, 1.f));
        const sf::FloatRect square(first, last - first);
        // Rectangles that merely share an edge do not intersect in SFML, so a tile right beside a
        // wall still counts as open.
        return std::none_of(blocked.begin(), blocked.end(), [&square](const auto& area) { return area.intersects(square); });
    };
    // When no open tile is found, the clamped place is kept.
    if (const auto found = nearestOpenTile(place, static_cast<int>(map.width), static_cast<int>(map.height), open)) {
        place = *found;
    }
    if (place != saved) {
        logger->warn("the saved place {}, {} in scene '{}' is off the map or inside a blocked area; the player "
                     "starts at {}, {}",
            saved.x, saved.y, name, place.x, place.y);
    }
    return place;
}

sf::Vector2f Scene::getPlayerTile() const
{
    if (player) {
        return background->pixelToTile(player->getGlobalCenter());
    }
    // Not current: the centre the player will have once enter() has put it
    // at the arrival position with this scene's scale and origin, so the
    // answer is the same before and after the player arrives.
    sf::Transformable arrival;
    arrival.setPosition(playerPosition);
    arrival.setScale(avatar.scale);
    arrival.setOrigin(avatar.origin);
    sf::Vector2f frame;
    if (const auto someone = weakPlayer.lock()) {
        // If the player no longer exists the frame stays 0 by 0, and the result is the tile under
        // the transformed top-left corner.
        frame = sf::Vector2f(someone->getFrameSize());
    }
    // For position (100, 50), scale 2, origin (0, 0) and a frame of 32 by 48, the bounds are 64 by
    // 96 and the centre is (132, 98).
    const auto bounds = arrival.getTransform().transformRect({0.f, 0.f, frame.x, frame.y});
    return background->pixelToTile({bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f});
}

void Scene::updateCurrentTile(const TileInfo& info)
{
    bool onItem = false;
    if (player) {
        // Done before the same-tile check below, so stepping onto an item within one tile still
        // shows its description.
        if (const auto found = sceneItems->indexUnder(player->getGlobalHitBox())) {
            const auto& description = sceneItems->items()[*found]->getDescription();
            overlays.description().setMessage(description.name + ": " + description.description);
            onItem = true;
        }
    }
    if (info.tile == currentTile.tile) {
        return;
    }
    // Stored before the overlays, the subclass hook and the script are told, so placeName()
    // already answers for the new tile, and a nested call for the same tile returns at the check
    // above.
    currentTile = info;
    // Where the player stands is otherwise only on screen; the line lets a
    // log tell a play session (and the end-to-end tests follow the walk).
    logger->debug("player on tile ({}, {}) of scene '{}'", info.tile.x, info.tile.y, name);

    // The last argument is false while the player is on an item, whose description was set just
    // above.
    overlays.showTile(info, hud.get(), !onItem);
    customUpdateCurrentTile(info);
    script.onTileUpdate(info.tile);
}

void Scene::toggleHighlight()
{
    if (player) {
        player->setHighlighted(!player->isHighlighted());
    }
    sceneItems->toggleHighlight();
}

// ---------------------------------------------------------------- camera and frame

void Scene::adjustView()
{
    float coveredTop = 0.f;
    if (hud && hud->isVisible()) {
        const auto& bar = hud->getBar();
        // The lower edge of the HUD bar: a bar at y 0 that is 40 high covers 40. A hidden or
        // absent HUD covers nothing.
        coveredTop = bar.getPosition().y + bar.getSize().y;
    }
    movement->follow(player.get(), coveredTop);
}

UpdateResult Scene::update(sf::Time time)
{
    // Stored before any early return, because pickupItem() uses it between updates.
    currentTime = time;
    if (player && player->getHealth() == 0) {
        return {ScreenAction::ChangeScreen, screen_id::GameOver};
    }
    // Reads and clears the wish in one go, so one request causes one change of screen. A player
    // with no health left is dealt with first, and the wish then stays set.
    if (std::exchange(mainMenuRequested, false)) {
        return {ScreenAction::ChangeScreen, screen_id::Intro};
    }
    const auto seen = seenArea();
    // The seen area grown by the margin on all four sides: a view of 800 by 600 at (0, 0) becomes
    // 1056 by 856 from (-128, -128).
    sceneItems->update({seen.left - NearbyMargin, seen.top - NearbyMargin, seen.width + 2.f * NearbyMargin,
        seen.height + 2.f * NearbyMargin});
    sceneItems->respawnDue(time);
    input.updatePrompt();
    refreshDebugLine(time);
    return Screen::update();
}

void Scene::refreshDebugLine(sf::Time time)
{
    // Building the line costs allocations, so it is built only while shown;
    // switching the window on takes effect before the next draw anyway.
    if (!player || !overlays.debugWindowShown()) {
        return;
    }
    overlays.showDebugLine(getPlayerTile(), player->getGlobalCenter(), time, movement->view().getSize());
}

} // namespace dz
