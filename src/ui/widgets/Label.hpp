/*
 * Declares a text widget that is measured from its drawn letters instead of being given a size.
 */
#pragma once

#include <optional>
#include <string>

#include <SFML/Graphics/Text.hpp>

#include "ui/widgets/Widget.hpp"

namespace dz::gui {

// A line of text. Its size follows the text.
class Label : public Widget {
public:
    using Ptr = std::shared_ptr<Label>;

    static Ptr create(const std::string& text = "");
    explicit Label(const std::string& text);

    void setText(const std::string& text);
    const std::string& getText() const { return content; }
    void setTextSize(unsigned textSize);
    unsigned getTextSize() const;
    void setTextColor(sf::Color colour);
    sf::Color getTextColor() const;

    // Computed from the text at each call, so the result can change after a new string, character
    // size or font.
    sf::Vector2f getSize() const override;

protected:
    void refresh() override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    std::string content;
    // Empty until set; the theme's value is used meanwhile, so a new theme still shows.
    std::optional<unsigned> characterSize;
    std::optional<sf::Color> colour;
    sf::Text text;
};

} // namespace dz::gui
