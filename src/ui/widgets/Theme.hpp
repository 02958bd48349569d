#pragma once

#include <memory>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>

namespace dz::gui {

// How the widgets look: light faces with a dark outline, a lighter face under
// the mouse, a darker one while pressed, and a blue outline and a golden
// ring around the widget that has the keyboard.
struct Theme {
    // Without a font the widgets draw no text.
    std::shared_ptr<const sf::Font> font;
    unsigned textSize = 16;
    sf::Color text{30, 30, 30};
    sf::Color face{235, 235, 235};
    sf::Color faceHover{250, 250, 250};
    sf::Color faceDown{200, 200, 200};
    sf::Color outline{45, 45, 45};
    sf::Color outlineHover{15, 15, 15};
    sf::Color focus{40, 120, 220};
    // A ring drawn just outside the widget with the keyboard, so it can be
    // told apart at a glance on any background.
    sf::Color focusRing{255, 196, 0};
    float focusRingGap = 2.f;
    float focusRingThickness = 2.f;
    float outlineThickness = 2.f;
    sf::Color track{190, 190, 190};
    sf::Color trackFill{70, 140, 225};
    sf::Color check{30, 30, 30};

    // The look every widget has until a Gui gives it its own.
    static const std::shared_ptr<const Theme>& standard()
    {
        static const std::shared_ptr<const Theme> theme = std::make_shared<const Theme>();
        return theme;
    }
};

} // namespace dz::gui
