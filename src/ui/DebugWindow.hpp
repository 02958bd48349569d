#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Screen.hpp"

namespace dz {

// A one-line status strip along the bottom edge, hidden until switched on.
// A line too long for the canvas is written smaller; the size never grows
// back, so the strip does not jump as the numbers in it change width, and
// below the smallest readable size the line is cut short.
class DebugWindow : public Screen {
public:
    DebugWindow(ResourceManager& resources, sf::RenderTarget& renderTarget);
    ~DebugWindow() override;

    void setText(const std::string& text);

    const sf::Text& getLine() const { return *line; }
    const sf::RectangleShape& getBand() const { return *band; }

private:
    sf::Font font;
    std::shared_ptr<sf::RectangleShape> band;
    std::shared_ptr<sf::Text> line;
};

} // namespace dz
