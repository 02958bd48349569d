#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

#include "engine/ScreenCatalog.hpp"
#include "settings/Settings.hpp"

namespace dz {

class GorbelEngine;

// Handles one window event: a close request closes the window unless the
// screen keeps it open (the game when its save failed and the player
// chose to stay); F11
// and Alt+Enter switch the game window to or from full screen; any other
// event goes to the engine, and an exit request closes the window.
void dispatchEvent(sf::RenderWindow& window, GorbelEngine& engine, const sf::Event& event);

// Runs one frame: drains the window's and the gamepad's events into the
// engine, updates, clears to black, draws the canvas and displays.
void runFrame(sf::RenderWindow& window, GorbelEngine& engine);

// Builds the engine, applies the start screen and runs frames until the
// window is closed or a shutdown is requested (ShutdownRequest); the engine
// is destroyed before returning.
void runFrameLoop(const std::string& resourceFolder, std::shared_ptr<qor::Settings> settings,
    std::shared_ptr<sf::RenderWindow> window, std::optional<std::uint16_t> startScreen,
    ScreenCatalog catalog = gameScreens());

} // namespace dz
