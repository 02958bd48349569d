#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <SFML/Graphics/RenderTarget.hpp>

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

namespace screen_id {
inline constexpr std::uint16_t Intro = 20;
inline constexpr std::uint16_t Loading = 30;
inline constexpr std::uint16_t Game = 40;
inline constexpr std::uint16_t GameOver = 50;
inline constexpr std::uint16_t Settings = 60;
} // namespace screen_id

// The game's own screens.
ScreenCatalog gameScreens();

} // namespace dz
