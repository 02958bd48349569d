#include "screens/GameScreen.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/Logging.hpp"
#include "core/Messages.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/LuaApi.hpp"
#include "traffic/Zarvello.hpp"
#include "world/SceneNames.hpp"
#include "ui/GameWorld.hpp"
#include "ui/Hud.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace dz {

namespace {

constexpr const char* PlayerFile = "dabbo.json";
constexpr const char* PlayerTexture = "textures/dabbo.png";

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

} // namespace

const std::vector<std::string>& GameScreen::sceneNames()
{
    static const std::vector<std::string> names(scenes::All.begin(), scenes::All.end());
    return names;
}

GameScreen::GameScreen(ResourceManager& resourceManager, sf::RenderTarget& target, lua::Limits scriptLimits,
    ModalWindow::Runner runWindow)
    : Screen(resourceManager, target)
    , lua(std::make_unique<lua::Interpreter>(std::move(scriptLimits)))
    , itemFactory(std::make_shared<ItemFactory>(resourceManager))
    , gameWorld(std::make_shared<GameWorld>())
    , runWindow(std::move(runWindow))
{
    initLuaState(lua->state(), *itemFactory, resourceManager);

    createPlayer();

    hud = std::make_shared<Hud>(resourceManager, target, gameWorld, true);
    createScenes();
    currentScene = scenes.at(Zarvello::SCENE_NAME);
    for (const auto& [name, scene] : scenes) {
        buildScene(name, [&scene = scene] {
            scene->init();
            return 0;
        });
    }
    currentScene->enter();
}

void GameScreen::createPlayer()
{
    std::optional<nlohmann::json> playerFile;
    try {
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
        playerDescription = playerFile->get<ItemInfo>();
        playerDescription.id = "@player";
        playerDescription.texturePointer = texture;
        player = std::make_shared<Player>(playerDescription, ItemInstanceInfo{});
        // A missing state would otherwise end the game at the first key
        // that asks for it, in the middle of play.
        for (const auto& state : Player::stateNames()) {
            if (!player->hasState(state)) {
                throw std::runtime_error(message::missingState(playerDescription.id, state));
            }
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("player file '{}': {}", PlayerFile, error.what()));
    }
}

GameScreen::~GameScreen()
{
    try {
        if (currentScene) {
            currentScene->exit();
        }
    } catch (const std::exception& error) {
        log::initializeLogger("Scene")->error("leaving the game: {}", error.what());
    }
    // Scripts may hold windows over the scenes and items of the factory, so
    // the interpreter goes before them.
    lua.reset();
}

void GameScreen::createScenes()
{
    const SceneSetup setup{resourceManager, target, player, getLuaState(), itemFactory, gameWorld, hud, runWindow};
    scenes[Zarvello::SCENE_NAME]
        = buildScene(Zarvello::SCENE_NAME, [&setup] { return std::make_shared<Zarvello>(setup); });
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
    currentScene->exit();
    currentScene = found->second;
    currentScene->enter();
}

PollResult GameScreen::poll(const sf::Event& event)
{
    PollResult result = currentScene->poll(event);
    if (result.action == ScreenAction::ChangeScene) {
        changeScene(boost::any_cast<std::string>(result.data));
    }
    return result;
}

UpdateResult GameScreen::update()
{
    gameWorld->update(clock.getElapsedTime());
    return currentScene->update(clock.getElapsedTime());
}

void GameScreen::draw()
{
    currentScene->draw();
}

} // namespace dz
