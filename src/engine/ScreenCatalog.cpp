#include "engine/ScreenCatalog.hpp"

#include "core/Screen.hpp"
#include "screens/GameOverScreen.hpp"
#include "screens/GameScreen.hpp"
#include "screens/IntroScreen.hpp"
#include "screens/LoadingScreen.hpp"
#include "screens/SettingsScreen.hpp"
#include "screens/SplashScreen.hpp"

namespace dz {

namespace {

template <typename T>
ScreenMaker maker()
{
    return [](ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<Screen> {
        return std::make_shared<T>(resources, target);
    };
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
    catalog.byId[screen_id::Game] = maker<GameScreen>();
    catalog.byId[screen_id::GameOver] = maker<GameOverScreen>();
    catalog.byId[screen_id::Settings] = maker<SettingsScreen>();
    return catalog;
}

} // namespace dz
