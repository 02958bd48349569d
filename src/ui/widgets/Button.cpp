/*
 * Turns clicks and the Space and Enter keys into onPress, and shows a framed face with centred
 * text. The setters store their value and call refresh, which rebuilds both shapes from the stored
 * state, the theme and the widget's geometry. draw only paints what refresh last prepared.
 */
#include "ui/widgets/Button.hpp"

#include <cmath>

#include <SFML/Graphics/RenderTarget.hpp>

namespace dz::gui {

Button::Ptr Button::create(const std::string& text)
{
    return std::make_shared<Button>(text);
}

Button::Button(const std::string& text) : content(text)
{
    setSize(120.f, 30.f);
}

void Button::setText(const std::string& text)
{
    content = text;
    refresh();
}

void Button::setTextSize(unsigned textSize)
{
    characterSize = textSize;
    refresh();
}

unsigned Button::getTextSize() const
{
    // Zero means the size is derived: a height of 40 gives 22. The lower bound of 1 keeps a very
    // flat button from asking for size 0.
    if (characterSize != 0) {
        return characterSize;
    }
    return static_cast<unsigned>(std::max(1.f, std::round(getSize().y * 0.55f)));
}

void Button::leftMouseReleased(sf::Vector2f point)
{
    // Read before the base handler runs, as that handler may change the pressed state. A release
    // whose press began elsewhere must not fire.
    const bool pressedHere = isMouseDown();
    Widget::leftMouseReleased(point);
    if (pressedHere) {
        onPress();
    }
}

bool Button::keyPressed(const sf::Event::KeyEvent& key)
{
    if (key.code == sf::Keyboard::Space || key.code == sf::Keyboard::Enter) {
        onPress();
        return true;
    }
    return false;
}

void Button::refresh()
{
    const auto& theme = getTheme();
    const auto size = getSize();
    face.setPosition(getPosition());
    face.setSize(size);
    face.setFillColor(faceColour());
    face.setOutlineColor(outlineColour());
    // A negative thickness makes SFML draw the outline inwards, so the frame stays within the
    // button's size.
    face.setOutlineThickness(-theme.outlineThickness);

    applyFont(text);
    text.setString(sf::String::fromUtf8(content.begin(), content.end()));
    text.setCharacterSize(getTextSize());
    text.setFillColor(theme.text);
    // Centre the letters themselves, not the line box around them.
    const auto bounds = text.getLocalBounds();
    text.setOrigin(std::round(bounds.left + bounds.width * 0.5f), std::round(bounds.top + bounds.height * 0.5f));
    text.setPosition(std::round(getPosition().x + size.x * 0.5f), std::round(getPosition().y + size.y * 0.5f));
}

void Button::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(face, states);
    target.draw(text, states);
}

} // namespace dz::gui
