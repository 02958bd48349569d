/*
 * Shows a string by copying it, with its size, colour and position, into an sf::Text on each
 * refresh. The setters store first and refresh after, so the measured size follows the text.
 */
#include "ui/widgets/Label.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace dz::gui {

Label::Ptr Label::create(const std::string& text)
{
    return std::make_shared<Label>(text);
}

Label::Label(const std::string& text) : content(text)
{
    refresh();
}

void Label::setText(const std::string& text)
{
    content = text;
    refresh();
}

void Label::setTextSize(unsigned textSize)
{
    characterSize = textSize;
    refresh();
}

unsigned Label::getTextSize() const
{
    return characterSize.value_or(getTheme().textSize);
}

void Label::setTextColor(sf::Color newColour)
{
    colour = newColour;
    refresh();
}

sf::Color Label::getTextColor() const
{
    return colour.value_or(getTheme().text);
}

sf::Vector2f Label::getSize() const
{
    const auto bounds = text.getLocalBounds();
    // SFML's bounds start a little off the text's position, so that offset is counted in: left 1,
    // top 4, width 50 and height 12 give 51 x 16.
    return {bounds.left + bounds.width, bounds.top + bounds.height};
}

void Label::refresh()
{
    applyFont(text);
    text.setString(sf::String::fromUtf8(content.begin(), content.end()));
    text.setCharacterSize(getTextSize());
    text.setFillColor(getTextColor());
    text.setPosition(getPosition());
}

void Label::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(text, states);
}

} // namespace dz::gui
