#include "engine/ScreenCatalog.hpp"

#include "screens/Screen.hpp"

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
    // Until the splash screen exists the engine starts on an empty screen.
    catalog.splash = maker<Screen>();
    return catalog;
}

} // namespace dz
