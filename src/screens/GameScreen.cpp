/*
 * Builds a whole playable game out of the player file, the scripts and the scene maps, then runs
 * it by passing events, updates and drawing to the current scene. The order of construction
 * matters: script state, player, HUD, scenes, their init, a saved game laid over that, and last
 * the enter of the current scene. The scenes share one player, item factory, game world, HUD and
 * interpreter, so changing scenes only swaps which one is current. Saves into any slot go through
 * attemptSave. Leaving goes through mayLeave or close, and two flags keep a game from being saved
 * twice on the way out or saved over before a load.
 */
#include "screens/GameScreen.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/DevMode.hpp"
#include "core/KeyBindings.hpp"
#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "core/Messages.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptState.hpp"
#include "traffic/Zarvello.hpp"
#include "world/SceneNames.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/ErrorLine.hpp"
#include "audio/AudioLocator.hpp"
#include "core/SettingsKeys.hpp"
#include "ui/SoundCaptionLines.hpp"
#include "ui/GameWorld.hpp"
#include "ui/Hud.hpp"
#include "ui/LoadGameWindow.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace dz {

namespace {

constexpr const char* PlayerFile = "dabbo.json";
constexpr const char* PlayerTexture = "textures/dabbo.png";
// A message window's text: about as many characters to a line as fit, and
// its box grown with the lines (as the scripts size theirs).
constexpr std::size_t MessageColumns = 50;
constexpr float MessageMinHeight = 175.f;
constexpr float MessageMargin = 20.f;
constexpr float MessageLineHeight = 30.f;

// Runs `build` and names the scene in any error it raises, so a broken map
// or item file is reported with the scene it belongs to.
template <typename Build>
auto buildScene(const std::string& name, Build&& build)
{
    try {
        return build();
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("scene '{}' (maps/{}.json): {}", name, name, error.what()));
    }
}

// `text` broken into lines of at most `columns` characters at spaces, as
// the scripts wrap their window texts; line breaks in it are kept, and a
// word longer than a line (a file's path) is cut to fit.
std::string wrapped(const std::string& text, std::size_t columns)
{
    std::string result;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool first = true;
    while (std::getline(paragraphs, paragraph)) {
        // The break goes before every paragraph but the first, so the result has no trailing one
        // and update can count the breaks to size the window. A blank line in the text still adds
        // its break and stays blank.
        if (!first) {
            result += '\n';
        }
        first = false;
        std::istringstream words(paragraph);
        std::string word;
        std::size_t lineLength = 0;
        while (words >> word) {
            // With 50 columns a word of 120 characters gives two full lines of 50, and the last 20
            // go on below as an ordinary word. The columns must be at least 1, or nothing would be
            // cut and the loop would not end.
            while (word.size() > columns) {
                result += (lineLength > 0 ? "\n" : "") + word.substr(0, columns) + '\n';
                word.erase(0, columns);
                lineLength = 0;
            }
            // The 1 is the space before the word: at 50 columns a line of 44 takes a word of 5
            // (exactly 50), while a word of 6 would make 51 and starts a new line.
            if (lineLength > 0 && lineLength + 1 + word.size() > columns) {
                result += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                result += ' ';
                ++lineLength;
            }
            result += word;
            lineLength += word.size();
        }
    }
    return result;
}


// Reading ahead lasts as long as the building, however it ends, unless the
// loading screen started it (and ends it itself).
class PreloadScope {
public:
    explicit PreloadScope(ResourceManager& resources) : resources(resources), owner(!resources.isPreloading())
    {
        if (owner) {
            const auto [pictures, sounds] = GameScreen::filesToPreload(resources);
            resources.startPreload(pictures, sounds);
        }
    }
    ~PreloadScope()
    {
        if (owner) {
            resources.endPreload();
        }
    }
    // A copy would end the same preload a second time.
    PreloadScope(const PreloadScope&) = delete;
    PreloadScope& operator=(const PreloadScope&) = delete;

private:
    ResourceManager& resources;
    // Decided once, before startPreload, so that the destructor knows who began the preload and
    // not merely whether one is running.
    const bool owner;
};

} // namespace

std::pair<std::vector<std::string>, std::vector<std::string>> GameScreen::filesToPreload(
    const ResourceManager& resources)
{
    const auto& scenes = sceneNames();
    std::vector<std::string> pictures{PlayerTexture};
    // The city is put in front by hand and left out of the copy, so it comes first wherever it
    // stands in sceneNames and is not listed twice.
    std::vector<std::string> order{Zarvello::SCENE_NAME};
    std::copy_if(scenes.begin(), scenes.end(), std::back_inserter(order),
        [](const std::string& name) { return name != Zarvello::SCENE_NAME; });
    // The first mention keeps its place. The list is searched from the start each time because its
    // order is the reading order, which a set would lose.
    const auto add = [&pictures](const std::string& name) {
        if (std::find(pictures.begin(), pictures.end(), name) == pictures.end()) {
            pictures.push_back(name);
        }
    };
    for (const auto& scene : order) {
        add(fmt::format("maps/{}.png", scene));
        std::shared_ptr<const nlohmann::json> map;
        try {
            // A throw leaves the pointer null, and the check below then skips the scene's items
            // and vehicles. Its map picture is on the list already.
            map = resources.getSharedJson(fmt::format("maps/{}.json", scene));
        } catch (const std::exception&) {
            // The scene itself reports a broken map file.
        }
        if (!map || !map->is_object()) {
            continue;
        }
        if (const auto items = map->find("items"); items != map->end() && items->is_object()) {
            // The keys of the object are the item types, so a key "lamp" puts items/lamp.png on
            // the list; the entries themselves are not looked at.
            for (const auto& [type, entry] : items->items()) {
                add(fmt::format("items/{}.png", type));
            }
        }
        if (const auto vehicles = map->find("vehicles"); vehicles != map->end() && vehicles->is_object()) {
            if (const auto assets = vehicles->find("assets"); assets != vehicles->end() && assets->is_array()) {
                for (const auto& asset : *assets) {
                    // The order of the tests matters: on a const json object, operator[] with a
                    // key that is not there is undefined, so contains has to come first.
                    if (asset.is_object() && asset.contains("texture") && asset["texture"].is_string()) {
                        add(asset["texture"].get<std::string>());
                    }
                }
            }
        }
    }
    std::vector<std::string> sounds{
        "sounds/walking.wav", "sounds/pickup.wav", "sounds/carhorn1.wav", "sounds/carhorn2.wav", "sounds/playground.wav"};
    return {pictures, sounds};
}

const std::vector<std::string>& GameScreen::sceneNames()
{
    // Made at the first call and kept for the whole run, so the reference stays valid. The
    // language makes this first call safe to race between the loading thread and the main one.
    // Before '::' only namespaces and types are looked up, so the member map of the same name does
    // not get in the way.
    static const std::vector<std::string> names(scenes::All.begin(), scenes::All.end());
    return names;
}

GameScreen::GameScreen(ResourceManager& resourceManager, sf::RenderTarget& target, lua::Limits scriptLimits,
    ModalWindow::Runner runWindow, const std::optional<SavedGame>& saved)
    : Screen(resourceManager, target)
    , lua(std::make_unique<lua::Interpreter>(std::move(scriptLimits)))
    , itemFactory(std::make_shared<ItemFactory>(resourceManager))
    , gameWorld(std::make_shared<GameWorld>())
    , runWindow(std::move(runWindow))
{
    // Without settings, or with settings that have no file name, no lock is made; saveLock then
    // stays null and has to be tested before use.
    if (const auto* settings = resourceManager.settings.get(); settings != nullptr && !settings->getFileName().empty()) {
        saveLock = std::make_unique<SaveLock>(SaveLock::ofSettings(settings->getFileName()));
        if (saveLock->mayNotSave()) {
            startMessage = wrapped(fmt::format("Another Dabbo Zarvello is already playing with these settings "
                                               "(process {}): this game will not be saved.",
                                       saveLock->holder()),
                MessageColumns);
        }
    }
    const PreloadScope preloading(resourceManager);
    initLuaState(lua->state(), *itemFactory, resourceManager);

    createPlayer();

    // The player, the game world and the HUD must exist before createScenes, which hands all of
    // them to each scene in its setup.
    hud = std::make_shared<Hud>(resourceManager, target, gameWorld, true);
    createScenes();
    currentScene = scenes.at(Zarvello::SCENE_NAME);
    // A second pass, so that no scene is initialised before all of them have been constructed. The
    // map is sorted by name, so the order here is alphabetical and not that of sceneNames.
    for (const auto& [name, scene] : scenes) {
        buildScene(name, [&scene = scene] {
            scene->init();
            return 0;
        });
    }
    // Laid over what init has set up; the other way round, init could undo what was restored.
    if (saved) {
        restore(*saved);
    }
    // A game under way: the next Continue offers the newest save again.
    SaveSlots::noteGameLost(false);
    // Read after restore: taken before it, a player going from 100 health to a saved 40 would
    // count as hit in the first update, and safety would report a hit that never happened.
    lastHealth = player->getHealth();
    // The error line also serves as the mark of developer mode: poll answers F6 and
    // showScriptErrors works only when it exists.
    if (DevMode::enabled()) {
        errorLine = std::make_unique<ErrorLine>(resourceManager, target);
    }
    if (resourceManager.settings && resourceManager.settings->value(keys::SoundCaptions, false)) {
        startSoundCaptions();
    }
    // Comes after the captions have started listening, so that a sound played on entering can be
    // captioned too.
    currentScene->enter();
}

void GameScreen::restore(const SavedGame& saved)
{
    // The scripts' own state first: onEnter of the saved scene reads it.
    if (std::string failure; !ScriptState::write(lua->state(), saved.scriptState, failure)) {
        throw SaveError(fmt::format("the scripts' state could not be restored: {}", failure));
    }
    player->setHealth(saved.health);
    player->setBalance(saved.cash);
    player->setDirection(saved.facing);
    // The reader caps the items in all, so this makes a bounded number. An
    // item that cannot be made any more drops its entry, not the game.
    for (const auto& entry : saved.inventory) {
        for (unsigned count = 0; count < entry.count; ++count) {
            try {
                player->addItem(itemFactory->createItem(entry.type));
            } catch (const std::exception& error) {
                log::initializeLogger("Engine")->warn(
                    "the saved item '{}' cannot be made ({}); it is left out", entry.type, error.what());
                // Leaves the inner loop only: copies of this entry already made stay with the
                // player, and the next entry is still tried.
                break;
            }
        }
    }
    gameWorld->setCurrentTime(GameWorld::TimePoint(std::chrono::microseconds(saved.clock)));
    // The HUD shows the clock it is told about.
    gameWorld->timeChanged(gameWorld->datestr(), gameWorld->timestr());
    // Every scene takes its part back, not just the one the player is in; saveInto in snapshot is
    // the other half. Both get the elapsed time of this screen's own clock.
    for (const auto& [name, scene] : scenes) {
        scene->restoreFrom(saved, clock.getElapsedTime());
    }
    // An unknown name would throw out of at; the first test in saveChecks is there to tell such a
    // save beforehand.
    currentScene = scenes.at(saved.scene);
    // A save made in the middle of the road with little health left would
    // only end the game again: such a player starts where the scene starts.
    if (saved.health <= Safety::LowestHealth && currentScene->inTraffic(currentScene->getPlayerTile())) {
        const auto start = currentScene->getStartTile();
        log::initializeLogger("Engine")->info("the saved place {}, {} is in traffic; the player starts on {}, {}",
            saved.tile.x, saved.tile.y, start.x, start.y);
        currentScene->setPlayerTile(start);
    }
}

SavedGame GameScreen::snapshot() const
{
    SavedGame game;
    game.scene = currentScene->getName();
    game.tile = currentScene->getPlayerPlace();
    game.facing = player->getDirection();
    game.health = player->getHealth();
    game.cash = player->getBalance();
    // Equal items are counted together, in the order in which each type first appears: lamp, key,
    // lamp becomes lamp 2, key 1. Put back by restore, the inventory is grouped as lamp, lamp,
    // key, so the exact order is not kept.
    for (const auto& item : player->getInventory()) {
        const auto& type = item->getDescription().id;
        const auto same = std::find_if(game.inventory.begin(), game.inventory.end(),
            [&type](const SavedInventoryEntry& entry) { return entry.type == type; });
        if (same != game.inventory.end()) {
            ++same->count;
        } else {
            game.inventory.push_back({type, 1});
        }
    }
    // The bare tick count of the game's clock. Since restore reads it as microseconds, the ticks
    // of the time point have to be microseconds as well.
    game.clock = gameWorld->getCurrentTime().time_since_epoch().count();
    for (const auto& [name, scene] : scenes) {
        scene->saveInto(game, clock.getElapsedTime());
    }
    // The real time of the save in milliseconds, unlike the clock above, which is the time inside
    // the game.
    game.savedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    game.place = currentScene->placeName();
    game.safe = safety().safe();
    // Parts of the script state that cannot be saved are reported one by one in the log; they do
    // not stop the save.
    std::vector<std::string> refused;
    game.scriptState = ScriptState::read(lua->state(), refused);
    for (const auto& reason : refused) {
        log::initializeLogger("Lua")->error("script error: {}", reason);
    }
    return game;
}

std::optional<SaveFile> GameScreen::saveFile() const
{
    return SaveFile::ofSettings(resourceManager.settings.get());
}

// The second check keeps a reference to the resource manager, which therefore has to outlive the
// returned checks.
SaveChecks GameScreen::saveChecks(ResourceManager& resourceManager)
{
    return {
        [](const std::string& name) { return std::ranges::find(sceneNames(), name) != sceneNames().end(); },
        [&resourceManager](const std::string& type) {
            const auto name = ItemFactory::descriptionName(type);
            // The type becomes part of a file name, so the name has to lie inside the resource
            // folder before the disk is asked about it.
            return ResourceManager::staysInside(resourceManager.getFolder(), name) &&
                   boost::filesystem::is_regular_file(resourceManager.getFilename(name));
        },
    };
}

std::optional<SaveSlots> GameScreen::saveSlots() const
{
    return SaveSlots::ofSettings(resourceManager.settings.get());
}

Safety GameScreen::safety() const
{
    Safety safety;
    safety.inTraffic = currentScene->inTraffic(currentScene->getPlayerTile());
    safety.health = player->getHealth();
    // Until the first hit, sinceHit keeps its default. The time of a hit is not saved, so a loaded
    // game starts without one. A hit at 12 s seen at 15.5 s gives 3.5.
    if (lastHit) {
        safety.sinceHit = (clock.getElapsedTime() - *lastHit).asSeconds();
    }
    return safety;
}

bool GameScreen::save()
{
    return attemptSave(SaveSlot::Auto).saved;
}

bool GameScreen::saveTo(SaveSlot slot)
{
    return attemptSave(slot).saved;
}

// There are three outcomes: saved; not tried, with saved false and no failure text; and failed,
// with the reason as text. mayLeave and close depend on the difference, since only a failure with
// text leads to a question or an error there.
GameScreen::SaveAttempt GameScreen::attemptSave(SaveSlot slot)
{
    // The timer restarts with the attempt and not with its success, so a save that fails is tried
    // again after AutoSaveSeconds and not at every update. Saves into the other slots leave the
    // timer alone.
    if (slot == SaveSlot::Auto) {
        lastSave = clock.getElapsedTime();
    }
    const auto slots = saveSlots();
    // A player with no health left is not written, so the slot keeps the last save with a living
    // player.
    if (!slots || player->getHealth() <= 0) {
        return {};
    }
    const auto file = slots->file(slot);
    auto logger = log::initializeLogger("Engine");
    if (saveLock && saveLock->mayNotSave()) {
        logger->warn("the game is not saved: process {} holds '{}'", saveLock->holder(), saveLock->path());
        return {};
    }
    try {
        // The snapshot is taken inside the try as well, so an error in collecting the state is
        // reported just like one in writing the file.
        file.write(snapshot());
        logger->info("game saved to '{}'", file.path());
        // std::system_error derives from std::exception, so its handler has to stand first. It
        // gives the system's short message and the path, which the window in mayLeave can show.
        return {true, {}};
    } catch (const std::system_error& error) {
        logger->error("{}", error.what());
        return {false, fmt::format("{} ('{}')", error.code().message(), file.path())};
    } catch (const std::exception& error) {
        logger->error("{}", error.what());
        return {false, error.what()};
    }
}

bool GameScreen::mayLeave()
{
    // Once a load is requested or the leaving is settled, nothing more is saved or asked, so the
    // way out may call this more than once.
    if (loadRequested || leaving) {
        return true;
    }
    const auto attempt = attemptSave(SaveSlot::Auto);
    // A save that was not tried (no settings file, no health left, the lock held elsewhere) has no
    // failure text, so the player leaves without a question.
    if (!attempt.failure.empty()) {
        const auto question = fmt::format("The game could not be saved: {}. Quit anyway?", attempt.failure);
        if (!showYesNo(lua->state(), *currentScene, wrapped(question, MessageColumns))) {
            // The flag stays unset, so the next try to leave saves and, if need be, asks again.
            return false;
        }
        log::initializeLogger("Engine")->warn("the player leaves the game without a save");
    }
    // Set also when the player goes without a save; otherwise close would try the failed save once
    // more.
    leaving = true;
    return true;
}

bool GameScreen::leaves(ScreenAction action, const boost::any& data)
{
    if (action == ScreenAction::Exit) {
        return true;
    }
    // The pointer form gives null for empty data or another type instead of throwing. The type
    // must match exactly: the same number held as an int would not count as the intro screen.
    // Changing to any other screen, as loadSlot does, is not leaving in this sense.
    const auto* screen = boost::any_cast<std::uint16_t>(&data);
    return action == ScreenAction::ChangeScreen && screen != nullptr && *screen == screen_id::Intro;
}

bool GameScreen::confirmClose()
{
    return mayLeave();
}

void GameScreen::showOnStart(std::string message)
{
    // Said after why the saved game could not be loaded: that it will not be saved either.
    const std::string lockMessage = std::exchange(startMessage, {});
    startMessage = wrapped(message, MessageColumns) + (lockMessage.empty() ? "" : "\n\n" + lockMessage);
}

void GameScreen::close()
{
    // Left without being asked (a signal ends the game): no window can be
    // shown any more, so a failed save is only logged.
    if (!loadRequested && !leaving) {
        if (const auto attempt = attemptSave(SaveSlot::Auto); !attempt.failure.empty()) {
            log::initializeLogger("Engine")->error("the game is left without a save: {}", attempt.failure);
        }
    }
    Screen::close();
}

void GameScreen::createPlayer()
{
    std::optional<nlohmann::json> playerFile;
    try {
        // Reading fails in two ways: an exception, which gets the file's name added, or an empty
        // result, which is tested after the try.
        playerFile = resourceManager.getJson(PlayerFile);
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("player file '{}': {}", PlayerFile, error.what()));
    }
    if (!playerFile) {
        throw std::runtime_error("could not load player file");
    }
    sf::Texture* texture = resourceManager.cacheTexture(PlayerTexture);
    if (texture == nullptr) {
        throw std::runtime_error(fmt::format("could not load player texture '{}'", PlayerTexture));
    }
    texture->setSmooth(true);
    // Wrong types and unknown states in the description surface here; the
    // message says which file holds them.
    try {
        // Filled in the member and not in a local, because the player goes on pointing to it. The
        // id and the texture are set before the player is made from it.
        playerDescription = playerFile->get<ItemInfo>();
        playerDescription.id = "@player";
        playerDescription.texturePointer = texture;
        player = std::make_shared<Player>(playerDescription, ItemInstanceInfo{});
        // A missing state would otherwise end the game at the first key
        // that asks for it, in the middle of play.
        for (const auto& state : Player::stateNames()) {
            if (!player->hasState(state)) {
                // Thrown inside the try on purpose: the handler below puts the player file's name
                // in front of it.
                throw std::runtime_error(message::missingState(playerDescription.id, state));
            }
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("player file '{}': {}", PlayerFile, error.what()));
    }
}

GameScreen::~GameScreen()
{
    // An exception that leaves a destructor ends the program, so an error from the scene's exit is
    // only logged.
    try {
        if (currentScene) {
            currentScene->exit();
        }
    } catch (const std::exception& error) {
        log::initializeLogger("Scene")->error("leaving the game: {}", error.what());
    }
    if (soundCaptionLines) {
        // The listener holds a pointer to this screen, so it must be gone before the screen is. It
        // is removed after exit, so a sound played on leaving the scene still reaches it.
        AudioLocator::heard = nullptr;
    }
    // Scripts may hold windows over the scenes and items of the factory, so
    // the interpreter goes before them.
    lua.reset();
}

void GameScreen::createScenes()
{
    // The game window's canvas is fixed when it first opens, on the main
    // thread, before any loading starts; reading it here touches nothing the
    // main thread changes while it draws the loading screen.
    const SceneSetup setup{
        resourceManager, target, canvasSize(target), player, getLuaState(), itemFactory, gameWorld, hud, runWindow};
    scenes[Zarvello::SCENE_NAME]
        = buildScene(Zarvello::SCENE_NAME, [&setup] { return std::make_shared<Zarvello>(setup); });
    // The city is skipped because it has a class of its own and was made above.
    for (const auto& name : sceneNames()) {
        if (name != Zarvello::SCENE_NAME) {
            scenes[name] = buildScene(name, [&setup, &name] { return std::make_shared<Scene>(name, setup); });
        }
    }
}

void GameScreen::changeScene(const std::string& name)
{
    const auto found = scenes.find(name);
    if (found == scenes.end()) {
        // A transition to a scene the game does not have: say so and stay,
        // without leaving the current scene (its callbacks and music go on
        // as if the door had not been tried).
        log::initializeLogger("Scene")->error("there is no scene '{}' to change to", name);
        return;
    }
    // The old scene is left before the new one is entered, since both work on the same player and
    // HUD.
    currentScene->exit();
    currentScene = found->second;
    currentScene->enter();
    // Saved only after entering, so the snapshot names the new scene. Through attemptSave this
    // also restarts the autosave timer.
    save();
}

// An empty result means the key was not one of these and poll goes on. Once handled, the event
// does not reach the scene, even if the save failed or the player said no. With both actions on
// one key, saving wins.
std::optional<PollResult> GameScreen::pollSaveKeys(const sf::Event& event)
{
    const auto& bindings = KeyBindings::current();
    if (event.type != sf::Event::KeyPressed ||
        (!bindings.is(event.key.code, Action::QuickSave) && !bindings.is(event.key.code, Action::QuickLoad))) {
        return std::nullopt;
    }
    auto& caption = currentScene->getDescriptionText();
    if (bindings.is(event.key.code, Action::QuickSave)) {
        caption.setMessage(saveTo(SaveSlot::Quick) ? "Game saved." : "The game could not be saved (see the log).");
        return PollResult{true, ScreenAction::None, {}};
    }
    const auto slots = saveSlots();
    // Looked up before the question, so the player is not asked to give up progress for a save
    // that does not exist.
    if (!slots || !slots->file(SaveSlot::Quick).exists()) {
        caption.setMessage("There is no saved game to load.");
        return PollResult{true, ScreenAction::None, {}};
    }
    if (!showYesNo(lua->state(), *currentScene,
            wrapped("Load the saved game? What you did since it was saved is lost.", MessageColumns))) {
        return PollResult{true, ScreenAction::None, {}};
    }
    return loadSlot(SaveSlot::Quick);
}

PollResult GameScreen::loadSlot(SaveSlot slot)
{
    // A static call: the choice is kept outside this screen, which is about to be left.
    SaveSlots::requestLoad(slot);
    // The game about to be loaded must not be saved over on the way out.
    loadRequested = true;
    return PollResult{true, ScreenAction::ChangeScreen, screen_id::LoadingSaved};
}

std::optional<PollResult> GameScreen::pollSlotKeys(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed ||
        (event.key.code != sf::Keyboard::F7 && event.key.code != sf::Keyboard::F8)) {
        return std::nullopt;
    }
    const PollResult handled{true, ScreenAction::None, {}};
    auto& caption = currentScene->getDescriptionText();
    const auto slots = saveSlots();
    if (!slots) {
        caption.setMessage("This game has no settings file to keep saved games beside.");
        return handled;
    }
    const bool loading = event.key.code == sf::Keyboard::F7;
    // Holds the summaries in the order of the window's rows, so the chosen row number leads
    // straight back to its slot. Loading offers all slots, saving only the manual ones.
    std::vector<SlotSummary> shown;
    for (const auto slot : SaveSlots::All) {
        if (loading || std::ranges::find(SaveSlots::Manual, slot) != SaveSlots::Manual.end()) {
            shown.push_back(slots->summary(slot));
        }
    }
    std::vector<std::string> rows;
    for (const auto& summary : shown) {
        rows.push_back(SaveSlots::describe(summary));
    }
    LoadGameWindow window(*currentScene, loading ? LoadGameWindow::Mode::Load : LoadGameWindow::Mode::Save, rows);
    // The namespace is needed: inside the class the plain name finds the member runWindow, which
    // hides the free function.
    dz::runWindow(lua->state(), window);
    const auto chosen = window.getSelection();
    // Closed without a choice, or a row beyond the list: nothing is loaded or saved.
    if (!chosen || *chosen >= shown.size()) {
        return handled;
    }
    const auto& summary = shown[*chosen];
    const auto name = SaveSlots::label(summary.slot);
    if (loading) {
        if (summary.empty) {
            caption.setMessage(fmt::format("{} is empty.", name));
            return handled;
        }
        return loadSlot(summary.slot);
    }
    // An empty slot is written at once; only one that holds a save needs a yes.
    if (!summary.empty &&
        !showYesNo(lua->state(), *currentScene,
            wrapped(fmt::format("{} holds a saved game. Save over it?", name), MessageColumns))) {
        return handled;
    }
    caption.setMessage(saveTo(summary.slot) ? fmt::format("Game saved in {}.", name)
                                         : std::string("The game could not be saved (see the log)."));
    return handled;
}

void GameScreen::reloadContent()
{
    const auto failures = itemFactory->reloadDescriptions();
    for (const auto& failure : failures) {
        log::initializeLogger("Lua")->error("could not read again {}", failure);
    }
    const auto& name = currentScene->getName();
    auto& caption = currentScene->getDescriptionText();
    // Said first, so that a caption the new script's onEnter shows stays up.
    caption.setMessage(fmt::format("F6: lua/{}.lua and {} item descriptions read again{}", name,
        itemFactory->cachedDescriptions() - failures.size(), failures.empty() ? "" : " (some failed: see the log)"));
    if (!currentScene->reloadScript()) {
        caption.setMessage(fmt::format("F6: lua/{}.lua has an error (at the bottom); the old script goes on", name));
    }
}

void GameScreen::startSoundCaptions()
{
    // A missing or broken captions file costs only the captions. soundCaptions then stays empty,
    // and the rest is set up all the same.
    try {
        if (auto json = resourceManager.getJson(SoundCaptions::FileName)) {
            soundCaptions = SoundCaptions::parse(json->dump());
        } else {
            log::initializeLogger("Audio")->warn("{} is missing: no sound is captioned", SoundCaptions::FileName);
        }
    } catch (const std::exception& error) {
        log::initializeLogger("Audio")->error("{}: {}; no sound is captioned", SoundCaptions::FileName, error.what());
    }
    soundCaptionLines = std::make_unique<SoundCaptionLines>(resourceManager, target);
    // Installed after soundCaptionLines is made, because the listener uses it without a test. It
    // captures this screen, so the destructor has to take it away again.
    AudioLocator::heard = [this](const std::string& name, SoundSide side) {
        if (const auto caption = soundCaptions.captionFor(name, side)) {
            soundCaptionLines->heard(*caption, clock.getElapsedTime());
        }
    };
}

void GameScreen::showScriptErrors()
{
    if (!errorLine) {
        return;
    }
    const auto now = clock.getElapsedTime();
    auto reports = DevMode::takeReports();
    if (!reports.empty()) {
        // There is only one line, so of several errors reported together the last is shown.
        errorLine->show(reports.back(), now);
    }
    errorLine->update(now);
}

// The screen's own keys come first and the scene gets only what they leave, so a scene cannot use
// F7 or F8 for itself.
PollResult GameScreen::poll(const sf::Event& event)
{
    if (auto saveKey = pollSaveKeys(event)) {
        return *saveKey;
    }
    if (auto slotKey = pollSlotKeys(event)) {
        return *slotKey;
    }
    if (errorLine && event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F6) {
        reloadContent();
        return PollResult{true, ScreenAction::None, {}};
    }
    PollResult result = currentScene->poll(event);
    if (leaves(result.action, result.data) && !mayLeave()) {
        // The player chose to stay: the scene's wish to leave is dropped, and the event counts as
        // handled.
        return PollResult{true, ScreenAction::None, {}};
    }
    if (result.action == ScreenAction::ChangeScene) {
        // The data must hold a std::string; anything else makes any_cast throw. The result is
        // still returned to the caller with its action unchanged.
        changeScene(boost::any_cast<std::string>(result.data));
    }
    return result;
}

UpdateResult GameScreen::update()
{
    if (!startMessage.empty()) {
        // Emptied before the window opens, so the message is shown once even if an update runs
        // while the window is up.
        const std::string message = std::exchange(startMessage, {});
        ModalWindow window(*currentScene);
        window.setText(message);
        const auto lines = std::count(message.begin(), message.end(), '\n') + 1;
        // The breaks plus one give the lines. Up to five lines (20 + 5 * 30 = 170) the minimum of
        // 175 holds; six lines make the box 200 high.
        window.setHeight(std::max(MessageMinHeight, MessageMargin + MessageLineHeight * static_cast<float>(lines)));
        dz::runWindow(lua->state(), window);
    }
    // Noted before the autosave below, so a hit since the last update already counts in safety.
    // Healing only moves the mark and is not a hit.
    if (const int health = player->getHealth(); health != lastHealth) {
        if (health < lastHealth) {
            lastHit = clock.getElapsedTime();
        }
        lastHealth = health;
    }
    // A timed save waits until the player is safe, so that it never
    // replaces a good save with one made in the middle of the road.
    if ((clock.getElapsedTime() - lastSave).asSeconds() >= AutoSaveSeconds && safety().safe()) {
        save();
    }
    // The game's clock moves on before the scene, which therefore updates with the new time.
    gameWorld->update(clock.getElapsedTime());
    auto result = currentScene->update(clock.getElapsedTime());
    if (leaves(result.action, result.data) && !mayLeave()) {
        result = {};
    }
    // Runs after the scene's update, so an error its script has just raised can be shown in the
    // same frame.
    showScriptErrors();
    if (soundCaptionLines) {
        soundCaptionLines->update(clock.getElapsedTime());
    }
    return result;
}

void GameScreen::draw()
{
    currentScene->draw();
    if (errorLine || soundCaptionLines) {
        // A copy and not a reference: getView refers to the target's own view, which the next line
        // replaces. The scene's view is put back at the end, so these lines do not disturb it.
        const auto view = target.getView();
        target.setView(canvasView(target));
        if (soundCaptionLines) {
            soundCaptionLines->draw();
        }
        if (errorLine) {
            errorLine->draw();
        }
        target.setView(view);
    }
}

} // namespace dz
