#pragma once

// Synthetic mouse and keyboard events and an off-screen target for the
// widget tests.

#include <memory>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include "ui/widgets/Gui.hpp"

namespace dz::test {

inline sf::Event mouseButton(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

inline sf::Event mouseDown(int x, int y)
{
    return mouseButton(sf::Event::MouseButtonPressed, x, y);
}

inline sf::Event mouseUp(int x, int y)
{
    return mouseButton(sf::Event::MouseButtonReleased, x, y);
}

inline sf::Event mouseMove(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

inline sf::Event key(sf::Keyboard::Key code, bool shift = false)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    event.key.shift = shift;
    return event;
}

// A GUI on an 800 x 600 off-screen target, with the UI font.
struct GuiRig {
    GuiRig()
    {
        EXPECT_TRUE(target.create(800, 600));
        auto font = std::make_shared<sf::Font>();
        EXPECT_TRUE(font->loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        gui.setFont(font);
    }

    // Press and release the left button at one point.
    void click(int x, int y)
    {
        gui.handleEvent(mouseDown(x, y));
        gui.handleEvent(mouseUp(x, y));
    }

    sf::RenderTexture target;
    gui::Gui gui{target};
};

} // namespace dz::test
