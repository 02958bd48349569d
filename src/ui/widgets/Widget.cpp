/*
 * Keeps the position, size, theme and input flags of a widget and calls the virtual refresh()
 * after each change, so a derived class can bring its shapes in line. The flags are private, so an
 * override of a mouse handler has to call the version here for them to change.
 */
#include "ui/widgets/Widget.hpp"

#include <SFML/Graphics/Rect.hpp>

namespace dz::gui {

Widget::Widget() : theme(Theme::standard()) {}

Widget::~Widget() = default;

void Widget::setPosition(float x, float y)
{
    setPosition({x, y});
}

void Widget::setPosition(sf::Vector2f point)
{
    position = point;
    refresh();
}

void Widget::setSize(float width, float height)
{
    setSize({width, height});
}

void Widget::setSize(sf::Vector2f extent)
{
    size = extent;
    refresh();
}

void Widget::setTheme(std::shared_ptr<const Theme> look)
{
    // A null look falls back to the standard theme, so getTheme() and the colour helpers can
    // dereference the pointer unchecked.
    theme = look ? std::move(look) : Theme::standard();
    refresh();
}

void Widget::setFocused(bool focus)
{
    focused = focus && canFocus();
    refresh();
}

bool Widget::isMouseOnWidget(sf::Vector2f point) const
{
    // The left and top edges count as inside, the right and bottom ones do not, so of two widgets
    // side by side only one contains a point on the shared edge.
    return sf::FloatRect(position, getSize()).contains(point);
}

void Widget::mouseEntered()
{
    hovered = true;
    refresh();
}

void Widget::mouseLeft()
{
    hovered = false;
    refresh();
}

void Widget::mouseMoved(sf::Vector2f /*point*/) {}

void Widget::leftMousePressed(sf::Vector2f /*point*/)
{
    mouseDown = true;
    refresh();
}

void Widget::leftMouseReleased(sf::Vector2f /*point*/)
{
    mouseDown = false;
    refresh();
}

void Widget::leftMouseNoLongerDown()
{
    // Also cleared when the button comes up elsewhere; otherwise the face would stay in its
    // pressed colour.
    mouseDown = false;
    refresh();
}

bool Widget::keyPressed(const sf::Event::KeyEvent& /*key*/)
{
    return false;
}

sf::Color Widget::faceColour() const
{
    if (mouseDown) {
        return theme->faceDown;
    }
    return hovered ? theme->faceHover : theme->face;
}

sf::Color Widget::outlineColour() const
{
    if (focused) {
        return theme->focus;
    }
    return hovered ? theme->outlineHover : theme->outline;
}

void Widget::applyFont(sf::Text& text) const
{
    if (theme->font) {
        text.setFont(*theme->font);
    } else {
        // Never keep pointing at a font an earlier theme owned.
        text = sf::Text();
    }
}

} // namespace dz::gui
