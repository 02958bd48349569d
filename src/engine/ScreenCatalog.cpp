#include "engine/ScreenCatalog.hpp"

#include <boost/filesystem/path.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
#include "core/Screen.hpp"
#include "resources/ResourceManager.hpp"
#include "screens/GameOverScreen.hpp"
#include "screens/GameScreen.hpp"
#include "screens/IntroScreen.hpp"
#include "screens/LoadingScreen.hpp"
#include "screens/SettingsScreen.hpp"
#include "screens/SplashScreen.hpp"
#include "world/SaveSlots.hpp"

namespace dz {

namespace {

template <typename T>
ScreenMaker maker()
{
    return [](ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<Screen> {
        return std::make_shared<T>(resources, target);
    };
}

// The game as it was saved, built on the loading screen's worker. A saved
// game that cannot be used is moved aside and a new game starts, which
// tells the player why in its first frame.
std::shared_ptr<Screen> continueSavedGame(ResourceManager& resources, sf::RenderTarget& target)
{
    const auto slots = SaveSlots::ofSettings(resources.settings.get());
    if (!slots) {
        return std::make_shared<GameScreen>(resources, target);
    }
    // The slot the player chose, or else the newest save.
    const auto slot = SaveSlots::takeRequestedLoad().value_or(slots->newest(false).value_or(SaveSlot::Auto));
    const auto file = std::optional<SaveFile>(slots->file(slot));
    try {
        const auto saved = file->read(GameScreen::saveChecks(resources));
        return std::make_shared<GameScreen>(resources, target, lua::Limits{}, ModalWindow::Runner{}, saved);
    } catch (const SaveError& error) {
        const auto aside = file->setAside();
        log::initializeLogger("Engine")->error("the saved game '{}' could not be loaded: {}", file->path(), error.what());
        auto game = std::make_shared<GameScreen>(resources, target);
        game->showOnStart(fmt::format("The saved game could not be loaded: {}.\n\n{} A new game starts.", error.what(),
            aside.empty() ? std::string("It is left where it was.")
                          : fmt::format("It was kept beside your settings as {}.",
                                boost::filesystem::path(aside).filename().string())));
        return game;
    }
}

} // namespace

ScreenCatalog gameScreens()
{
    ScreenCatalog catalog;
    catalog.splash = maker<SplashScreen>();
    catalog.byId[screen_id::Intro] = maker<IntroScreen>();
    // The loading screen builds the game screen on its worker thread.
    catalog.byId[screen_id::Loading] = [](ResourceManager& resources, sf::RenderTarget& target) {
        return std::make_shared<LoadingScreen>(resources, target, maker<GameScreen>());
    };
    catalog.byId[screen_id::LoadingSaved] = [](ResourceManager& resources, sf::RenderTarget& target) {
        return std::make_shared<LoadingScreen>(resources, target, continueSavedGame);
    };
    catalog.byId[screen_id::Game] = maker<GameScreen>();
    catalog.byId[screen_id::GameOver] = maker<GameOverScreen>();
    catalog.byId[screen_id::Settings] = maker<SettingsScreen>();
    return catalog;
}

} // namespace dz
