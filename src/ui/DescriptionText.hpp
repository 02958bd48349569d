#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Screen.hpp"

struct luaL_Reg;

namespace dz {

// The yellow caption on a dark box under the HUD: zone descriptions, short
// messages and whatever scripts put there. Hidden while its text is empty.
class DescriptionText : public Screen {
public:
    DescriptionText(ResourceManager& resources, sf::RenderTarget& renderTarget);
    ~DescriptionText() override;

    // The methods of the scripts' "DescriptionText" objects.
    static const luaL_Reg LuaMethods[];

    // Shows `text` centred with the box fitted around it; an empty text hides
    // the widget and keeps the old caption. Scripts break their captions for
    // the large canvas; on a narrower one a line that would leave it is
    // re-wrapped at its spaces to the canvas width, and a caption that then
    // runs off the bottom of the smallest canvases is written smaller.
    void setText(const std::string& text);
    // The text as given, before any breaking to fit the canvas.
    std::string text() const;

    const sf::Text& getCaption() const { return *caption; }
    const sf::RectangleShape& getBox() const { return *box; }

private:
    // Just under the HUD's bar, which grows with the text size.
    float captionTop() const;

    sf::Font font;
    // The player's text size.
    float scale = 1.0F;
    std::string shownText;
    std::shared_ptr<sf::Text> caption;
    std::shared_ptr<sf::RectangleShape> box;
};

} // namespace dz
