#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <boost/any.hpp>

#include "core/IUpdateable.hpp"

namespace dz {

class ResourceManager;

// What a layer asks its owner to do.
enum class ScreenAction : std::uint32_t {
    None = 0,
    Exit = 1,         // end the game
    ChangeScreen = 2, // data: std::uint16_t screen id
    ChangeScene = 3,  // data: std::string scene name
    CloseWindow = 4,  // the modal window that answered wants to be dismissed
    ScreenReady = 5,  // data: std::shared_ptr<GameScreen>, built and ready
};

struct PollResult {
    bool handled = false;
    ScreenAction action = ScreenAction::None;
    boost::any data;
};

struct UpdateResult {
    ScreenAction action = ScreenAction::None;
    boost::any data;
};

// Base of every layer the game shows: the screens, scenes, HUD, windows and
// text widgets. Draws its drawables in order and updates its updateables.
class Screen {
public:
    Screen(ResourceManager& resourceManager, sf::RenderTarget& target);
    virtual ~Screen();

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual void draw();
    virtual PollResult poll(const sf::Event& event);
    virtual UpdateResult update();
    virtual void close();
    // Asked when the player closes the game's window: false keeps it open
    // (a screen that could not save and was told to stay).
    virtual bool confirmClose() { return true; }

    void addDrawable(std::shared_ptr<sf::Drawable> drawable);
    void clearDrawable();
    void addUpdateable(std::shared_ptr<IUpdateable> updateable);
    // Removes every entry that points to this object; an empty handle removes nothing.
    void removeUpdateable(const std::shared_ptr<IUpdateable>& updateable);
    void clearUpdateable();

    bool isVisible() const { return visible; }
    void setVisible(bool shown) { visible = shown; }

    ResourceManager& getResourceManager() const { return resourceManager; }
    sf::RenderTarget& getTarget() const { return target; }
    const std::vector<std::shared_ptr<sf::Drawable>>& getDrawables() const { return drawables; }
    const std::vector<std::shared_ptr<IUpdateable>>& getUpdateables() const { return updateables; }

protected:
    std::vector<std::shared_ptr<sf::Drawable>> drawables;
    std::vector<std::shared_ptr<IUpdateable>> updateables;
    ResourceManager& resourceManager;
    sf::RenderTarget& target;
    bool visible = true;
};

} // namespace dz
