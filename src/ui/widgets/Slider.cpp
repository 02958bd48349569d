/*
 * Keeps a number between two bounds and lets the mouse and keys move it. Every change of the value
 * after construction goes through setValue, which clamps, snaps to the step, redraws and signals.
 * thumbArea turns the value into a place on the track and valueAt turns a place back into a value.
 */
#include "ui/widgets/Slider.hpp"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderTarget.hpp>

namespace dz::gui {

Slider::Ptr Slider::create(float minimum, float maximum)
{
    return std::make_shared<Slider>(minimum, maximum);
}

// A maximum below the minimum is raised to it, since clamping needs ordered bounds: (10, 5)
// becomes 10 to 10.
Slider::Slider(float minimum, float maximum)
    : lowest(minimum), highest(std::max(minimum, maximum)), current(minimum)
{
    setSize(200.f, 16.f);
}

void Slider::setMinimum(float minimum)
{
    lowest = minimum;
    highest = std::max(highest, lowest);
    setValue(current);
    // Needed even when setValue changed nothing, because the thumb's place depends on the bounds
    // as well.
    refresh();
}

void Slider::setMaximum(float maximum)
{
    highest = maximum;
    lowest = std::min(lowest, highest);
    setValue(current);
    refresh();
}

void Slider::setStep(float step)
{
    // Zero, negative and NaN steps all mean that the value moves freely.
    stepSize = step > 0.f ? step : 0.f;
    setValue(current);
}

void Slider::setValue(float value)
{
    // NaN would pass through the clamp and never compare equal to the current value.
    if (std::isnan(value)) {
        return;
    }
    float wanted = std::clamp(value, lowest, highest);
    if (stepSize > 0.f) {
        // Steps count from the minimum, not from zero. With 0 to 10 in steps of 4, a value of 10
        // rounds to 12 and is taken back to 8, the highest step within the range.
        wanted = lowest + std::round((wanted - lowest) / stepSize) * stepSize;
        // Rounding up may pass the maximum when the range is not a whole number of steps.
        if (wanted > highest) {
            wanted -= stepSize;
        }
    }
    if (wanted == current) {
        return;
    }
    current = wanted;
    refresh();
    onValueChange(current);
}

sf::FloatRect Slider::thumbArea() const
{
    const auto position = getPosition();
    const auto size = getSize();
    // At a height of 16 the thumb is 12 wide and 24 high, so it stands out 4 above and below the
    // track.
    const float width = std::max(6.f, size.y * 0.75f);
    const float height = size.y * 1.5f;
    // Equal bounds would divide by zero, so the thumb then rests at the left end.
    const float share = highest > lowest ? (current - lowest) / (highest - lowest) : 0.f;
    const float centre = position.x + share * size.x;
    return {centre - width * 0.5f, position.y + (size.y - height) * 0.5f, width, height};
}

float Slider::valueAt(float x) const
{
    const auto width = getSize().x;
    if (width <= 0.f) {
        return current;
    }
    // May lie outside the bounds when the mouse is past an end; setValue clamps it.
    return lowest + (x - getPosition().x) / width * (highest - lowest);
}

bool Slider::isMouseOnWidget(sf::Vector2f point) const
{
    return Widget::isMouseOnWidget(point) || thumbArea().contains(point);
}

void Slider::leftMousePressed(sf::Vector2f point)
{
    Widget::leftMousePressed(point);
    const auto thumbRect = thumbArea();
    if (thumbRect.contains(point)) {
        // Remembers where the thumb was grabbed so it does not jump: pressed at 53 with its centre
        // at 50, it keeps an offset of 3 while dragged.
        grabOffset = point.x - (thumbRect.left + thumbRect.width * 0.5f);
    } else {
        grabOffset = 0.f;
        setValue(valueAt(point.x));
    }
}

void Slider::mouseMoved(sf::Vector2f point)
{
    // Moves also arrive while the mouse merely hovers, and those must not change the value.
    if (isMouseDown()) {
        setValue(valueAt(point.x - grabOffset));
    }
}

bool Slider::keyPressed(const sf::Event::KeyEvent& key)
{
    // Without a step, an arrow key moves a hundredth of the range.
    const float step = stepSize > 0.f ? stepSize : (highest - lowest) / 100.f;
    switch (key.code) {
    case sf::Keyboard::Left:
        setValue(current - step);
        return true;
    case sf::Keyboard::Right:
        setValue(current + step);
        return true;
    case sf::Keyboard::Home:
        setValue(lowest);
        return true;
    case sf::Keyboard::End:
        setValue(highest);
        return true;
    default:
        return false;
    }
}

void Slider::refresh()
{
    const auto& theme = getTheme();
    const auto position = getPosition();
    const auto size = getSize();
    track.setPosition(position);
    track.setSize(size);
    track.setFillColor(theme.track);
    track.setOutlineColor(isFocused() ? theme.focus : theme.outline);
    track.setOutlineThickness(-theme.outlineThickness);

    const auto thumbRect = thumbArea();
    fill.setPosition(position);
    // The fill ends at the thumb's centre, where the thumb drawn over it hides the edge.
    fill.setSize({thumbRect.left + thumbRect.width * 0.5f - position.x, size.y});
    fill.setFillColor(theme.trackFill);
    fill.setOutlineColor(track.getOutlineColor());
    fill.setOutlineThickness(-theme.outlineThickness);

    thumb.setPosition(thumbRect.left, thumbRect.top);
    thumb.setSize({thumbRect.width, thumbRect.height});
    thumb.setFillColor(faceColour());
    thumb.setOutlineColor(outlineColour());
    thumb.setOutlineThickness(-theme.outlineThickness);
}

void Slider::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(track, states);
    target.draw(fill, states);
    target.draw(thumb, states);
}

} // namespace dz::gui
