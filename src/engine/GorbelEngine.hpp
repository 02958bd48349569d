#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include "core/Logging.hpp"
#include "core/Screen.hpp"
#include "engine/ScreenCatalog.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

class IAudio;

// Sits between the frame loop and the screens: owns the resource manager and
// the current screen, forwards events, updates and drawing to it, switches
// screens on request and keeps the audio services in line with the settings.
class GorbelEngine {
public:
    GorbelEngine(const std::string& resourceFolder, std::shared_ptr<qor::Settings> settings,
        std::shared_ptr<sf::RenderTarget> target, ScreenCatalog catalog = gameScreens());
    ~GorbelEngine();

    GorbelEngine(const GorbelEngine&) = delete;
    GorbelEngine& operator=(const GorbelEngine&) = delete;

    PollResult poll(const sf::Event& event);
    // Whether the window may close now: the screen's say (Screen::confirmClose).
    bool confirmClose();
    void update();
    void drawScreen();
    void changeScreen(std::uint16_t id);
    void initAudioService();
    void refreshAudioService();

    const std::shared_ptr<Screen>& getScreen() const { return screen; }
    ResourceManager& getResourceManager() { return resourceManager; }

private:
    void replaceScreen(const ScreenMaker& make);

    ResourceManager resourceManager;
    std::shared_ptr<sf::RenderTarget> target;
    std::shared_ptr<Screen> screen;
    log::Logger logger;
    ScreenCatalog catalog;
    // The audio services this engine made: they read from its resources, so
    // they leave the locator when it goes, and the ones it found there come
    // back (engines that overlap go in the reverse order of their making).
    std::shared_ptr<IAudio> musicService;
    std::shared_ptr<IAudio> soundService;
    std::shared_ptr<IAudio> foundMusic;
    std::shared_ptr<IAudio> foundSound;
};

} // namespace dz
