#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <SFML/Graphics/RenderTarget.hpp>

#include "core/ScreenIds.hpp"

namespace dz {

class ResourceManager;
class Screen;

using ScreenMaker = std::function<std::shared_ptr<Screen>(ResourceManager&, sf::RenderTarget&)>;

// The screens the engine can create: the splash screen it starts with, and
// the screens it switches to by id.
struct ScreenCatalog {
    ScreenMaker splash;
    std::map<std::uint16_t, ScreenMaker> byId;
};

// The game's own screens.
ScreenCatalog gameScreens();

} // namespace dz
