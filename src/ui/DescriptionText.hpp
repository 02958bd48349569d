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
    // A caption that tells the player something now (a script's, or the
    // game's own after a key: "Game saved.", "Picked up …"): no prompt
    // covers it while it shows. Zone descriptions use setText, which the
    // prompt covers while something is in reach.
    void setMessage(const std::string& text);

    // What the act key would do right now ("A: talk to Judge Marbleton");
    // empty when nothing is in reach. It shows in the caption's place while
    // it lasts, unless a message (setMessage) is showing; the caption it covered
    // comes back when it goes. Giving the prompt it already has costs nothing.
    void setPrompt(const std::string& prompt);
    const std::string& getPrompt() const { return prompt; }
    // Whether the line shows the prompt rather than the caption.
    bool showsPrompt() const { return promptShown; }

    const sf::Text& getCaption() const { return *caption; }
    const sf::RectangleShape& getBox() const { return *box; }

private:
    // Just under the HUD's bar, which grows with the text size.
    float captionTop() const;

    sf::Font font;
    // Writes `text` into the box, fitted to the canvas.
    void layout(const std::string& text);
    // Shows the prompt or the caption, whichever has the line.
    void refresh();

    // The player's text size.
    float scale = 1.0F;
    std::string shownText;
    bool captionVisible = false;
    bool messageShown = false;
    std::string prompt;
    bool promptShown = false;
    std::shared_ptr<sf::Text> caption;
    std::shared_ptr<sf::RectangleShape> box;
};

} // namespace dz
