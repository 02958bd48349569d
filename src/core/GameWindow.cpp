/*
 * Opens the game's SFML window and makes it anew when the mode changes. Both open() and
 * setFullscreen() go through create(), but only open() sets the windowed size and the canvas.
 */
#include "core/GameWindow.hpp"

#include <algorithm>

#include <SFML/Window/VideoMode.hpp>

#include "core/Platform.hpp"

namespace dz {

namespace {

constexpr unsigned FramesPerSecond = 60;
constexpr const char* WindowClass = "dabbo-zarvello";

} // namespace

GameWindow::GameWindow(std::string title, sf::Vector2u minimumSize)
    : title(std::move(title)), minimumSize(minimumSize)
{
}

void GameWindow::open(sf::Vector2u size, bool wholeScreen)
{
    // Must be set before create(), which reads it; it is also the size that leaving full screen
    // returns to.
    windowedSize = size;
    create(wholeScreen);
    // Read back from the window, since in full screen it has the desktop's size rather than
    // `size`.
    canvas = getSize();
}

void GameWindow::setFullscreen(bool wholeScreen)
{
    if (wholeScreen == fullscreen || !isOpen()) {
        return;
    }
    create(wholeScreen);
}

void GameWindow::create(bool wholeScreen)
{
    if (wholeScreen) {
        sf::RenderWindow::create(sf::VideoMode::getDesktopMode(), title, sf::Style::Fullscreen);
    } else {
        sf::RenderWindow::create(sf::VideoMode(windowedSize.x, windowedSize.y, 32), title, sf::Style::Default);
    }
    fullscreen = wholeScreen;
    setFramerateLimit(FramesPerSecond);
    applyIcon();
    // The class the desktop entry's StartupWMClass names, in both modes.
    setWindowClass(getSystemHandle(), WindowClass);
}

void GameWindow::setIconPicture(const sf::Image& picture)
{
    icon = picture;
    if (isOpen()) {
        applyIcon();
    }
}

void GameWindow::applyIcon()
{
    const auto size = icon.getSize();
    if (size.x > 0 && size.y > 0) {
        setIcon(size.x, size.y, icon.getPixelsPtr());
    }
}

void GameWindow::onResize()
{
    sf::RenderWindow::onResize();
    const auto size = getSize();
    // Each side is raised on its own: with a minimum of 800x600, 1000x500 becomes 1000x600.
    const sf::Vector2u allowed(std::max(size.x, minimumSize.x), std::max(size.y, minimumSize.y));
    if (allowed != size) {
        setSize(allowed);
    }
}

} // namespace dz
