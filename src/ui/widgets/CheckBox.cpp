/*
 * Keeps a ticked state that clicks, Space or setChecked change, and reports changes through
 * onChange. User input goes through setChecked, so redrawing and signalling happen in one place.
 * refresh lays out the box, both tick strokes and the text; draw then picks the parts that the
 * state calls for.
 */
#include "ui/widgets/CheckBox.hpp"

#include <cmath>
#include <numbers>

#include <SFML/Graphics/RenderTarget.hpp>

namespace dz::gui {

namespace {

// Lays `stroke` from `from` to `to`, `thickness` wide.
void placeStroke(sf::RectangleShape& stroke, sf::Vector2f from, sf::Vector2f to, float thickness)
{
    // The stroke is a rectangle turned around its start, running a quarter of the thickness past
    // both ends so that joined strokes overlap. From (0, 0) to (3, 4) with thickness 2, it is 6
    // long, 2 high and turned by about 53 degrees.
    const sf::Vector2f along = to - from;
    const float length = std::hypot(along.x, along.y);
    stroke.setSize({length + thickness * 0.5f, thickness});
    stroke.setOrigin(thickness * 0.25f, thickness * 0.5f);
    stroke.setPosition(from);
    stroke.setRotation(std::atan2(along.y, along.x) * 180.f / std::numbers::pi_v<float>);
}

} // namespace

CheckBox::Ptr CheckBox::create(const std::string& text)
{
    return std::make_shared<CheckBox>(text);
}

CheckBox::CheckBox(const std::string& text) : content(text)
{
    setSize(24.f, 24.f);
}

void CheckBox::setText(const std::string& text)
{
    content = text;
    refresh();
}

void CheckBox::setTextSize(unsigned textSize)
{
    characterSize = textSize;
    refresh();
}

unsigned CheckBox::getTextSize() const
{
    // The theme's size applies until setTextSize has been called.
    return characterSize.value_or(getTheme().textSize);
}

void CheckBox::setTextColor(sf::Color newColour)
{
    colour = newColour;
    refresh();
}

sf::Color CheckBox::getTextColor() const
{
    return colour.value_or(getTheme().text);
}

void CheckBox::setChecked(bool checked)
{
    // Setting the state it already has sends no signal.
    if (checked == ticked) {
        return;
    }
    // The state and the shapes are updated before the signal, so handlers that ask isChecked see
    // the new value.
    ticked = checked;
    refresh();
    onChange(ticked);
}

sf::FloatRect CheckBox::getFullArea() const
{
    const sf::FloatRect boxArea(getPosition(), getSize());
    if (content.empty()) {
        return boxArea;
    }
    // The text may be higher than the box, so top and bottom take the outer edge of either. A box
    // from (10, 10) to (34, 34) with letters from (42, 14) to (100, 30) gives an area 90 wide and
    // 24 high.
    const auto letters = text.getGlobalBounds();
    const float right = std::max(boxArea.left + boxArea.width, letters.left + letters.width);
    const float top = std::min(boxArea.top, letters.top);
    const float bottom = std::max(boxArea.top + boxArea.height, letters.top + letters.height);
    return {boxArea.left, top, right - boxArea.left, bottom - top};
}

bool CheckBox::isMouseOnWidget(sf::Vector2f point) const
{
    // Text clicks count because the hit test covers the full area, not just the widget's size.
    return getFullArea().contains(point);
}

void CheckBox::leftMouseReleased(sf::Vector2f point)
{
    const bool pressedHere = isMouseDown();
    Widget::leftMouseReleased(point);
    if (pressedHere) {
        setChecked(!ticked);
    }
}

bool CheckBox::keyPressed(const sf::Event::KeyEvent& key)
{
    if (key.code == sf::Keyboard::Space) {
        setChecked(!ticked);
        return true;
    }
    return false;
}

void CheckBox::refresh()
{
    const auto& theme = getTheme();
    const auto position = getPosition();
    const auto size = getSize();
    box.setPosition(position);
    box.setSize(size);
    box.setFillColor(faceColour());
    box.setOutlineColor(outlineColour());
    box.setOutlineThickness(-theme.outlineThickness);

    const float thickness = std::max(2.f, size.x * 0.14f);
    // Maps fractions of the box to target positions, so the tick scales with the box. Both strokes
    // share the point (0.42, 0.72), where the tick bends.
    const auto at = [&](float x, float y) { return sf::Vector2f(position.x + size.x * x, position.y + size.y * y); };
    placeStroke(shortStroke, at(0.22f, 0.52f), at(0.42f, 0.72f), thickness);
    placeStroke(longStroke, at(0.42f, 0.72f), at(0.78f, 0.28f), thickness);
    shortStroke.setFillColor(theme.check);
    longStroke.setFillColor(theme.check);

    applyFont(text);
    text.setString(sf::String::fromUtf8(content.begin(), content.end()));
    text.setCharacterSize(getTextSize());
    text.setFillColor(getTextColor());
    const auto bounds = text.getLocalBounds();
    // The origin is the left edge at half the letters' height, which lines the text up with the
    // middle of the box.
    text.setOrigin(0.f, std::round(bounds.top + bounds.height * 0.5f));
    text.setPosition(std::round(position.x + size.x + size.x * 0.35f), std::round(position.y + size.y * 0.5f));
}

void CheckBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(box, states);
    if (ticked) {
        target.draw(shortStroke, states);
        target.draw(longStroke, states);
    }
    if (!content.empty()) {
        target.draw(text, states);
    }
}

} // namespace dz::gui
