#pragma once

#include <optional>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

namespace dz {

// The game's window. Screens lay out for one canvas: the size the window
// first opened with. Whatever size the window takes later (dragged by the
// player, full screen) shows that canvas scaled to fit (see Letterbox), so
// nothing is laid out twice and nothing is stretched.
class GameWindow : public sf::RenderWindow {
public:
    explicit GameWindow(std::string title, sf::Vector2u minimumSize = {0, 0});

    // Opens the window: at `windowedSize`, resizable, or over the whole
    // desktop. The first opening fixes the canvas size.
    void open(sf::Vector2u windowedSize, bool fullscreen);

    // Opens the window again in the other mode; the canvas, and with it
    // everything the screens laid out, stays. Does nothing when the window
    // is already in that mode or is not open.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen; }

    sf::Vector2u getCanvasSize() const { return canvas; }

    // The picture the desktop shows for the window (task bar, window list).
    // Set again every time the window is made anew, since a new window
    // starts without one. An empty picture leaves the desktop's default.
    void setIconPicture(const sf::Image& picture);
    const sf::Image& getIconPicture() const { return icon; }

    // The key that last switched the mode while it has not been seen
    // released (see FullscreenSwitch); none otherwise.
    std::optional<sf::Keyboard::Key> getSwitchKeyDown() const { return switchKeyDown; }
    void setSwitchKeyDown(std::optional<sf::Keyboard::Key> key) { switchKeyDown = key; }

protected:
    // A window dragged smaller than the smallest size the game lays out
    // for is set back to that size.
    void onResize() override;

private:
    void create(bool wholeScreen);
    void applyIcon();

    std::string title;
    sf::Vector2u minimumSize;
    sf::Vector2u windowedSize;
    sf::Vector2u canvas;
    sf::Image icon;
    bool fullscreen = false;
    std::optional<sf::Keyboard::Key> switchKeyDown;
};

} // namespace dz
