#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include "core/Logging.hpp"
#include "core/Screen.hpp"

namespace dz {

// The joke status lines shown while the game is being built.
extern const std::vector<std::string> StatusTexts;

// Builds the game screen; the loading screen runs it on its worker thread.
using GameScreenBuilder = std::function<std::shared_ptr<Screen>(ResourceManager&, sf::RenderTarget&)>;

// Screen 30: builds the game screen on a worker thread while it keeps drawing
// a "Loading" title and a changing status line, then hands the finished game
// screen to the engine. When building fails it shows what went wrong and
// goes back to the main menu on Space. On a small canvas the title is made
// smaller to fit, and the status is broken into lines and moved up or made
// smaller where it would leave the canvas.
class LoadingScreen : public Screen {
public:
    LoadingScreen(ResourceManager& resourceManager, sf::RenderTarget& target, GameScreenBuilder builder);
    ~LoadingScreen() override;

    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;

    void updateStatusText(const std::string& text);

private:
    void loadGameScreen();
    void showFailure();

    sf::Font titleFont;
    sf::Font statusFont;
    std::thread worker;
    std::atomic<bool> loaded{false};
    std::shared_ptr<Screen> gameScreen;
    std::shared_ptr<sf::Text> statusText;
    // The lowest point of the title: the status line stays below it.
    float titleBottom = 0.f;
    sf::Time lastStatusChange;
    log::Logger logger;
    GameScreenBuilder builder;
    std::string failure;
    bool failed = false;
};

} // namespace dz
