#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Screen.hpp"

namespace dz {

// A one-line status strip along the bottom edge, hidden until switched on.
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
