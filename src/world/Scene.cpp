#include "world/Scene.hpp"

#include "audio/AudioLocator.hpp"
#include "audio/DelayedSound.hpp"
#include "bridge/ScriptObject.hpp"
#include "core/KeyState.hpp"
#include "core/Logging.hpp"
#include "core/RandomNumber.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "ui/InventoryWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/Background.hpp"
#include "world/ItemFactory.hpp"
#include "world/JsonReaders.hpp"
#include "world/Player.hpp"
#include "world/Zone.hpp"

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace dz {

namespace {

constexpr float WalkingSoundInterval = 275.f;
constexpr float PickupSoundInterval = 250.f;
constexpr float RunBonus = 20.f;
constexpr float CreepStep = 1.f;
// Share of the default view's size one wheel notch zooms by.
constexpr float ZoomStep = 0.035f;
// Repeated zoom steps add float rounding; without some slack the last
// allowed step back to a limit could be refused.
constexpr float ZoomSlack = 1e-4f;

const char* const HelpText =
    "Here's some help old man..\n\nSPACE - Enter into new areas!\nA - PIck up Items and talk to NPCs\n"
    "I - Show inventory\nArrows - Walk\nSHIFT + Arrows - Run\n\nWalk around and enjoy Zarvello!\n";

bool held(sf::Keyboard::Key key)
{
    return KeyState::isPressed(key);
}

bool anyArrowHeld()
{
    return held(sf::Keyboard::Left) || held(sf::Keyboard::Right) || held(sf::Keyboard::Up) ||
           held(sf::Keyboard::Down);
}

bool overlaps(const sf::FloatRect& a, const sf::FloatRect& b)
{
    sf::FloatRect overlap;
    return a.intersects(b, overlap) && overlap.width > 0.f && overlap.height > 0.f;
}

// What a callback's answer says about going on: nothing when it gave no
// value, otherwise the first value by the script language's own truth
// (only false is false among the values that cross the bridge).
std::optional<bool> firstAnswer(const std::optional<LuaValues>& result)
{
    if (!result || result->empty()) {
        return std::nullopt;
    }
    const auto& first = result->front();
    if (first.type == LUA_TBOOLEAN) {
        return GetLuaValue<bool>(first);
    }
    return true;
}

LuaValue number(float value)
{
    return {LUA_TNUMBER, static_cast<double>(value)};
}

} // namespace

Scene::Scene(const std::string& name, const SceneSetup& setup)
    : Screen(setup.resourceManager, setup.window),
      name(name),
      windowRunner(setup.runWindow ? setup.runWindow : [](ModalWindow& window) { window.exec(); }),
      luaState(setup.lua),
      descriptionText(std::make_unique<DescriptionText>(setup.resourceManager, setup.window)),
      debugWindow(std::make_unique<DebugWindow>(setup.resourceManager, setup.window)),
      weakPlayer(setup.player),
      weakHud(setup.hud),
      itemFactory(setup.itemFactory),
      logger(log::initializeLogger("Scene")),
      view(setup.window.getView())
{
    logger->info("creating scene '{}'", name);
    readMapFile();

    if (luaState != nullptr) {
        lua::pushAddress(luaState, lua::SceneType, this);
        scriptReference = lua::Reference(luaState);
    }
    loadScript();

    background = std::make_shared<Background>(name, resourceManager, target);
    addDrawable(background);

    const auto size = target.getSize();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));

    walkingSound = DelayedSound::create("sounds/walking.wav", WalkingSoundInterval, resourceManager);
    pickupSound = DelayedSound::create("sounds/pickup.wav", PickupSoundInterval, resourceManager);

    playerPosition = background->tileToPixel(avatar.start);
}

Scene::~Scene() = default;

void Scene::readMapFile()
{
    const auto document = resourceManager.getJson("maps/" + name + ".json");
    if (!document) {
        logger->warn("no json file loaded for scene '{}'", name);
        return;
    }
    if (document->is_object() && document->contains("player")) {
        avatar = document->at("player").get<AvatarInfo>();
    }
    callbacks = document->get<CallbackInfo>();
    if (document->is_object() && document->contains("background-music")) {
        const auto music = document->at("background-music").get<BackgroundMusic>();
        if (!music.file.empty()) {
            try {
                ResourceManager::checkName(music.file);
            } catch (const std::runtime_error& error) {
                // The game screen adds the scene and its map file.
                throw std::runtime_error(fmt::format("background-music: {}", error.what()));
            }
            musicFile = music.file;
            AudioLocator::music().cacheAudio(musicFile);
            AudioLocator::music().setLoop(musicFile, true);
        }
    }
    logger->debug("loaded json file for scene '{}'", name);
}

void Scene::loadScript()
{
    const auto fileName = resourceManager.getFilename("lua/" + name + ".lua");
    boost::system::error_code error;
    if (!boost::filesystem::exists(fileName, error)) {
        logger->debug("No scene luafile found at {}", fileName);
        return;
    }
    if (!loadSceneLuaFile(*this, fileName, luaState)) {
        logger->warn("Could not load scene luafile {}", fileName);
    }
}

void Scene::init()
{
    logger->debug("initializing scene '{}'", name);
    createItems();
    callScript(callbacks.onInit, {sceneArgument()});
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

    stepConnection = player->animationStep.connect([this] { animeCallback(); });
    addUpdateable(player);

    updateCurrentTile(background->getTileInfo(getPlayerTile()));

    wireHud();
    AudioLocator::music().play(musicFile);
    callScript(callbacks.onEnter, {sceneArgument()});
}

void Scene::wireHud()
{
    if (!hud) {
        return;
    }
    hud->setHealth(static_cast<unsigned>(player->getHealth()));
    hud->setBalance(player->getBalance());
    const std::weak_ptr<Hud> shown = hud;
    healthConnection = player->healthChanged.connect([shown, log = logger](unsigned health) {
        log->debug("player health {}", health);
        if (const auto display = shown.lock()) {
            display->setHealth(health);
        }
    });
    balanceConnection = player->balanceChanged.connect([shown, log = logger](float balance) {
        log->debug("player cash {:.2f}", balance);
        if (const auto display = shown.lock()) {
            display->setBalance(balance);
        }
    });
}

void Scene::exit()
{
    logger->debug("exiting scene '{}'", name);
    if (player) {
        player->healthChanged.disconnect_all_slots();
        player->balanceChanged.disconnect_all_slots();
        player->animationStep.disconnect_all_slots();
    }
    callScript(callbacks.onExit, {sceneArgument()});
    if (player) {
        playerPosition = player->getPosition();
        removeUpdateable(player);
    }
    player.reset();
    hud.reset();
    AudioLocator::music().pause(musicFile);
}

void Scene::draw()
{
    adjustView();
    target.setView(view);
    Screen::draw();
    beforeDraw();
    for (const auto& item : items) {
        target.draw(*item);
    }
    if (player) {
        target.draw(*player);
    }
    target.setView(target.getDefaultView());
    if (hud) {
        hud->draw();
    }
    descriptionText->draw();
    debugWindow->draw();
    afterDraw();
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
    ModalWindow help(*this);
    help.setText(HelpText);
    help.setAlignment(ModalWindow::Alignment::Center);
    help.setHeight(250.f);
    runModal(help);
}

// ---------------------------------------------------------------- items

void Scene::createItems()
{
    logger->debug("scene {} loading items", name);
    const auto* document = background->getMapJson();
    if (document != nullptr && document->is_object()) {
        const auto found = document->find("items");
        if (found != document->end() && found->is_object()) {
            for (const auto& [type, entry] : found->items()) {
                if (!entry.is_object()) {
                    continue;
                }
                const auto instances = entry.find("instances");
                if (instances == entry.end() || !instances->is_array()) {
                    continue;
                }
                logger->trace("loading item '{}'", type);
                auto defaults = entry.get<ItemInstanceInfo>();
                defaults.id = type;
                for (const auto& instance : *instances) {
                    auto placement = instance.get<ItemInstanceInfo>();
                    placement.applyDefaults(defaults);
                    placeItem(createPlacedItem(placement));
                }
            }
        }
    }
    logger->debug("scene '{}' loaded {} items", name, items.size());
}

std::shared_ptr<Item> Scene::createPlacedItem(const ItemInstanceInfo& placement)
{
    // The factory's and the item's own errors speak of JSON keys and state
    // names; say which description they are about, so an author knows
    // which file to open.
    try {
        return itemFactory->createItem(placement);
    } catch (const std::exception& error) {
        throw std::runtime_error(
            fmt::format("item '{}' (items/{}.json): {}", placement.id, placement.id, error.what()));
    }
}

void Scene::placeItem(const std::shared_ptr<Item>& item)
{
    const auto& placement = item->getPlacement();
    if (!placement.x) {
        throw std::runtime_error(
            fmt::format("scene '{}' with item '{}' has an invalid 'x' coordinate", name, item->getDescription().id));
    }
    if (!placement.y) {
        throw std::runtime_error(
            fmt::format("scene '{}' with item '{}' has an invalid 'y' coordinate", name, item->getDescription().id));
    }

    const auto tiles = background->getWorldTileRect();
    sf::Vector2f tile{*placement.x, *placement.y};
    if (tile.x == -1.f) {
        tile.x = RandomNumber<float>(0.f, std::max(tiles.width - 1.f, 0.f));
    }
    if (tile.y == -1.f) {
        tile.y = RandomNumber<float>(0.f, std::max(tiles.height - 1.f, 0.f));
    }
    item->setPosition(background->tileToPixel(tile));

    if (placement.scale) {
        item->setScale(*placement.scale);
    } else {
        // Without a scale of its own an item covers exactly one tile.
        const auto tileSize = background->getTileSize();
        const auto mapScale = background->getScale();
        const auto frame = item->getFrameSize();
        const auto fit = [](float extent, unsigned frameExtent) {
            return frameExtent == 0 ? 1.f : extent / static_cast<float>(frameExtent);
        };
        item->setScale(fit(tileSize.x * mapScale.x, frame.x), fit(tileSize.y * mapScale.y, frame.y));
    }

    makeItemReference(item);
    items.push_back(item);
}

void Scene::pickupItem(std::size_t position)
{
    if (position >= items.size() || !items[position]) {
        return;
    }
    // The item's script may change the list (even remove this very item),
    // so hold on to the item itself, not to its place in the list.
    const auto item = items[position];

    bool removed = false;
    bool received = false;
    const auto& onSelect = item->getPlacement().onSelect;
    std::optional<bool> answer;
    if (onSelect && !onSelect->empty()) {
        answer = firstAnswer(callScript(*onSelect, {sceneArgument(), {LUA_REGISTRYINDEX, itemReference(item)}}));
    }
    if (answer) {
        if (!*answer) {
            return;
        }
        removed = true;
    } else if (item->isObtainable() && player) {
        player->addItem(item);
        received = true;
        removed = true;
    }
    if (!removed) {
        return;
    }

    eraseItem(item);
    if (item->getRespawnDelay() > 0.f && canRespawn(item->getPlacement())) {
        respawnQueue.emplace(currentTime + sf::seconds(item->getRespawnDelay()), item->getPlacement());
    }
    pickupSound->play();
    if (received) {
        descriptionText->setText("Picked up " + item->getDescription().name);
    }
}

void Scene::addItem(const std::shared_ptr<Item>& item)
{
    if (!item) {
        return;
    }
    items.push_back(item);
}

void Scene::removeItem(const std::shared_ptr<Item>& item)
{
    eraseItem(item);
}

bool Scene::eraseItem(const std::shared_ptr<Item>& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) {
        return false;
    }
    items.erase(found);
    if (item) {
        releaseItemReference(*item);
    }
    return true;
}

int Scene::itemReference(const std::shared_ptr<Item>& item)
{
    if (item->getScriptReference() == 0) {
        makeItemReference(item);
    }
    return item->getScriptReference();
}

void Scene::makeItemReference(const std::shared_ptr<Item>& item)
{
    if (luaState == nullptr) {
        return;
    }
    lua::pushWeak(luaState, lua::ItemType, item);
    const auto& reference = itemReferences[item.get()] = lua::Reference(luaState);
    item->setScriptReference(reference.get());
}

void Scene::releaseItemReference(Item& item)
{
    itemReferences.erase(&item);
    item.setScriptReference(0);
}

bool Scene::canRespawn(const ItemInstanceInfo& placement)
{
    // An item comes back from its placement record: its type and its tile.
    // Items a script made and added have neither, so they do not come back.
    return !placement.id.empty() && placement.x && placement.y;
}

void Scene::respawnDueItems(sf::Time time)
{
    while (!respawnQueue.empty() && respawnQueue.begin()->first < time) {
        const auto placement = respawnQueue.begin()->second;
        respawnQueue.erase(respawnQueue.begin());
        // A respawn happens in the middle of play: one that cannot be built
        // is reported and dropped rather than ending the game.
        try {
            placeItem(createPlacedItem(placement));
        } catch (const std::exception& error) {
            logger->error("scene '{}' could not bring back an item: {}", name, error.what());
        }
    }
}

// ---------------------------------------------------------------- scripts

std::optional<LuaValues> Scene::callScript(std::string_view function, const LuaValues& arguments)
{
    try {
        return CallLuaFunction(luaState, function, name, arguments);
    } catch (const std::exception& error) {
        logger->error("script function '{}' of scene '{}' failed: {}", function, name, error.what());
        return std::nullopt;
    }
}

LuaValue Scene::sceneArgument() const
{
    return {LUA_REGISTRYINDEX, scriptReference.get()};
}

// ---------------------------------------------------------------- input

PollResult Scene::poll(const sf::Event& event)
{
    auto result = privatePollHandler(event);
    if (result.handled) {
        return result;
    }
    if (player && player->walking() && !anyArrowHeld()) {
        stopWalking();
    }
    return {};
}

PollResult Scene::privatePollHandler(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed) {
        return onKeyPressed(event.key.code);
    }
    if (event.type == sf::Event::MouseWheelScrolled && event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel) {
        zoom(event.mouseWheelScroll.delta);
    }
    return {};
}

PollResult Scene::onKeyPressed(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Num0:
        debugWindow->setVisible(!debugWindow->isVisible());
        return {};
    case sf::Keyboard::Period:
        if (hud) {
            hud->setVisible(!hud->isVisible());
        }
        return {};
    case sf::Keyboard::H:
        toggleHighlight();
        return {};
    case sf::Keyboard::Escape:
        return quitDialog();
    case sf::Keyboard::Space:
        return zoneAction();
    default:
        break;
    }

    if (!player) {
        return {};
    }
    switch (key) {
    case sf::Keyboard::A: pickupUnderPlayer(); return {};
    case sf::Keyboard::I: showInventory(); return {};
    case sf::Keyboard::K: player->dance(); return {};
    case sf::Keyboard::L: player->arrow(); return {};
    case sf::Keyboard::O: player->spellcast(); return {};
    case sf::Keyboard::P: player->punch(); return {};
    case sf::Keyboard::Num9: return cheatMenu();
    case sf::Keyboard::LBracket: player->reduceHealth(10); return {};
    case sf::Keyboard::RBracket: player->increaseHealth(10); return {};
    case sf::Keyboard::Left:
        startWalking(Player::Left, "left_walking");
        return {true, ScreenAction::None, {}};
    case sf::Keyboard::Right:
        startWalking(Player::Right, "right_walking");
        return {true, ScreenAction::None, {}};
    case sf::Keyboard::Up:
        // A held horizontal key keeps its animation; the walk goes diagonal.
        if (!held(sf::Keyboard::Left) && !held(sf::Keyboard::Right)) {
            startWalking(Player::Up, "up_walking");
        }
        return {true, ScreenAction::None, {}};
    case sf::Keyboard::Down:
        if (!held(sf::Keyboard::Left) && !held(sf::Keyboard::Right)) {
            startWalking(Player::Down, "down_walking");
        }
        return {true, ScreenAction::None, {}};
    default:
        return {};
    }
}

void Scene::startWalking(int direction, const char* state)
{
    // Key repeat of the direction already walked changes nothing.
    if (player->walking() && player->getDirection() == direction) {
        return;
    }
    player->setWalking(true);
    player->setBaseState(state);
    player->setDirection(direction);
}

void Scene::stopWalking()
{
    player->setWalking(false);
    switch (player->getDirection()) {
    case Player::Up: player->setBaseState("up"); break;
    case Player::Down: player->setBaseState("down"); break;
    case Player::Left: player->setBaseState("left"); break;
    case Player::Right: player->setBaseState("right"); break;
    default: break;
    }
}

std::vector<std::shared_ptr<Item>>::const_iterator Scene::itemUnderPlayer() const
{
    const auto reach = player->getGlobalHitBox();
    return std::find_if(items.begin(), items.end(),
        [&reach](const auto& item) { return item && overlaps(item->getGlobalHitBox(), reach); });
}

void Scene::pickupUnderPlayer()
{
    const auto found = itemUnderPlayer();
    if (found != items.end()) {
        pickupItem(static_cast<std::size_t>(found - items.begin()));
    }
}

void Scene::showInventory()
{
    if (player->getInventory().empty()) {
        descriptionText->setText("You have no items");
        return;
    }
    try {
        InventoryWindow inventory(*this, player->getInventoryEntries(), false);
        runModal(inventory);
    } catch (const std::runtime_error& error) {
        logger->error("could not show the inventory: {}", error.what());
    }
}

PollResult Scene::cheatMenu()
{
    std::optional<unsigned> choice;
    try {
        OptionsWindow cheats(*this);
        cheats.setText("Which magic cheat would you like?");
        cheats.addOption("Obtain all items on the current map");
        cheats.addOption("Restore all health");
        runModal(cheats);
        choice = cheats.getSelection();
    } catch (const std::runtime_error& error) {
        logger->error("could not show the cheat menu: {}", error.what());
        return {};
    }
    if (!choice) {
        return {true, ScreenAction::None, {}};
    }
    if (*choice == 0) {
        for (const auto& item : items) {
            player->addItem(item);
        }
        descriptionText->setText("You magically obtained all items!");
    } else if (*choice == 1) {
        player->setHealth(100);
        descriptionText->setText("Wow! You feel so much better!");
    }
    return {};
}

PollResult Scene::quitDialog()
{
    std::optional<unsigned> choice;
    try {
        OptionsWindow question(*this);
        question.setAlignment(ModalWindow::Alignment::Center);
        question.setText("Do you want to quit the game like you have\nquit everything in life?");
        question.addOption("Give me some help man!");
        question.addOption("FUck you, take me to the Main Menu");
        question.addOption("FUCK OFF! I WANT TO QUIT");
        runModal(question);
        choice = question.getSelection();
        if (choice == 0u) {
            showHelp();
        }
    } catch (const std::runtime_error& error) {
        logger->error("could not show the quit dialog: {}", error.what());
        return {};
    }
    if (choice == 1u) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    if (choice == 2u) {
        return {true, ScreenAction::Exit, {}};
    }
    return {};
}

PollResult Scene::zoneAction()
{
    if (currentTile.type != TileInfo::Type::Zone) {
        return {};
    }
    // The script gets the record itself; what the zone leads to is taken
    // before the script runs, so nothing it does can move the target.
    auto& zone = boost::any_cast<Zone&>(currentTile.info);
    const auto transition = zone.transition;
    if (zone.onSelect.empty()) {
        logger->debug("zone '{}' has no onSelect function", zone.name);
    }
    // The script gets a "Zone" object (with its own copy of the record), so
    // it can ask the zone's name; the registry entry goes once the call ends.
    std::optional<bool> answer;
    if (luaState != nullptr) {
        pushZone(luaState, zone);
        const lua::Reference zoneReference(luaState);
        answer = firstAnswer(callScript(zone.onSelect, {sceneArgument(), {LUA_REGISTRYINDEX, zoneReference.get()}}));
    }
    if (!transition || answer == false) {
        return {};
    }
    return {true, ScreenAction::ChangeScene, transition->scene};
}

void Scene::zoom(float delta)
{
    if ((background->getZoomMin() == 0.f && background->getZoomMax() == 0.f) || delta == 0.f) {
        return;
    }
    const auto current = view.getSize();
    const auto full = target.getDefaultView().getSize();
    const sf::Vector2f step{ZoomStep * full.x, ZoomStep * full.y};
    const auto candidate = delta > 0.f ? current - step : current + step;
    const float share = candidate.x / full.x;
    if (share >= background->getZoomMin() - ZoomSlack && share <= background->getZoomMax() + ZoomSlack) {
        view.setSize(candidate);
    }
}

// ---------------------------------------------------------------- movement

bool Scene::walkPlayer(float step)
{
    if (!player) {
        return false;
    }
    if (held(sf::Keyboard::LShift)) {
        step += RunBonus;
    } else if (held(sf::Keyboard::RShift)) {
        step = CreepStep;
    }
    // The map's edges are 0 and the picture's size; its position is not added.
    const auto bounds = background->getGlobalBounds();
    bool moved = false;

    // At the left or right edge the player stays put, also vertically.
    if (held(sf::Keyboard::Left)) {
        const float left = player->getGlobalLeft();
        if (left == 0.f) {
            return false;
        }
        player->setGlobalLeft(std::max(0.f, left - step));
        moved = true;
    } else if (held(sf::Keyboard::Right)) {
        const float right = player->getGlobalRight();
        if (right == bounds.width) {
            return false;
        }
        player->setGlobalRight(std::min(bounds.width, right + step));
        moved = true;
    }

    // At the top or bottom edge only the vertical part is refused; a
    // horizontal step already taken still counts as a move.
    if (held(sf::Keyboard::Up)) {
        const float top = player->getGlobalTop();
        if (top == 0.f) {
            return moved;
        }
        player->setGlobalTop(std::max(0.f, top - step));
        moved = true;
    } else if (held(sf::Keyboard::Down)) {
        const float bottom = player->getGlobalBottom();
        if (bottom >= bounds.height) {
            return moved;
        }
        player->setGlobalBottom(std::min(bounds.height, bottom + step));
        moved = true;
    }
    return moved;
}

void Scene::animeCallback()
{
    if (walkPlayer(avatar.stepsize)) {
        updateCurrentTile(background->getTileInfo(getPlayerTile()));
    }
    walkingSound->play();
}

void Scene::setPlayerTile(sf::Vector2f tile)
{
    const auto position = background->tileToPixel(tile);
    if (player) {
        player->setPosition(position);
    } else {
        playerPosition = position;
    }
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
        frame = sf::Vector2f(someone->getFrameSize());
    }
    const auto bounds = arrival.getTransform().transformRect({0.f, 0.f, frame.x, frame.y});
    return background->pixelToTile({bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f});
}

void Scene::updateCurrentTile(const TileInfo& info)
{
    bool onItem = false;
    if (player) {
        const auto found = itemUnderPlayer();
        if (found != items.end()) {
            const auto& description = (*found)->getDescription();
            descriptionText->setText(description.name + ": " + description.description);
            onItem = true;
        }
    }
    if (info.tile == currentTile.tile) {
        return;
    }
    currentTile = info;
    // Where the player stands is otherwise only on screen; the line lets a
    // log tell a play session (and the end-to-end tests follow the walk).
    logger->debug("player on tile ({}, {}) of scene '{}'", info.tile.x, info.tile.y, name);

    if (!onItem) {
        if (info.type == TileInfo::Type::Zone) {
            const auto& zone = boost::any_cast<const Zone&>(info.info);
            if (hud) {
                hud->setZoneText(zone.name);
            }
            if (!zone.description.empty()) {
                descriptionText->setText(zone.description);
            }
        } else {
            if (hud) {
                hud->setZoneText("");
            }
            descriptionText->setText("");
        }
    }
    customUpdateCurrentTile(info);
    callScript(callbacks.onTileUpdate, {sceneArgument(), number(info.tile.x), number(info.tile.y)});
}

void Scene::toggleHighlight()
{
    if (player) {
        player->setHighlighted(!player->isHighlighted());
    }
    for (const auto& item : items) {
        item->setHighlighted(!item->isHighlighted());
    }
}

// ---------------------------------------------------------------- camera and frame

void Scene::adjustView()
{
    if (background->getCameraMode() != CameraMode::Follow || !player) {
        return;
    }
    const auto centre = player->getGlobalCenter();
    const auto window = target.getSize();
    const float halfWidth = static_cast<float>(window.x / 2);
    const float halfHeight = static_cast<float>(window.y / 2);
    const auto map = background->getGlobalBounds();
    const auto size = view.getSize();

    const auto follow = [](float player, float half, float extent, float viewExtent, float current) {
        if (player < half) {
            return current;
        }
        if (player > extent - half) {
            return extent - viewExtent / 2.f;
        }
        return player;
    };
    view.setCenter(follow(centre.x, halfWidth, map.width, size.x, view.getCenter().x),
        follow(centre.y, halfHeight, map.height, size.y, view.getCenter().y));
}

UpdateResult Scene::update(sf::Time time)
{
    currentTime = time;
    if (player && player->getHealth() == 0) {
        return {ScreenAction::ChangeScreen, screen_id::GameOver};
    }
    for (const auto& item : items) {
        item->update();
    }
    respawnDueItems(time);
    refreshDebugLine(time);
    return Screen::update();
}

void Scene::refreshDebugLine(sf::Time time)
{
    // Building the line costs allocations, so it is built only while shown;
    // switching the window on takes effect before the next draw anyway.
    if (!player || !debugWindow->isVisible()) {
        return;
    }
    const auto tile = getPlayerTile();
    const auto centre = player->getGlobalCenter();
    const auto size = view.getSize();
    std::ostringstream line;
    line << "P(" << "{ x=" << tile.x << " y=" << tile.y << " }" << ") G(" << "{ x=" << centre.x << " y=" << centre.y
         << " }" << ") T(" << time.asSeconds() << ") V(" << "{ x=" << size.x << " y=" << size.y << " }" << ")";
    debugWindow->setText(line.str());
}

} // namespace dz
