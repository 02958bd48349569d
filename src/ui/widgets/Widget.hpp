#pragma once

#include <memory>

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include "ui/widgets/Theme.hpp"

namespace dz::gui {

// Base of the widgets a Gui holds. The Gui turns window events into the
// calls below; a widget keeps its shapes up to date in refresh(), so drawing
// a frame only draws what is already there.
class Widget : public sf::Drawable {
public:
    using Ptr = std::shared_ptr<Widget>;

    Widget();
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    void setPosition(float x, float y);
    void setPosition(sf::Vector2f point);
    sf::Vector2f getPosition() const { return position; }
    void setSize(float width, float height);
    void setSize(sf::Vector2f extent);
    virtual sf::Vector2f getSize() const { return size; }

    void setTheme(std::shared_ptr<const Theme> look);
    const Theme& getTheme() const { return *theme; }

    bool isHovered() const { return hovered; }
    bool isMouseDown() const { return mouseDown; }
    bool isFocused() const { return focused; }
    virtual bool canFocus() const { return false; }
    void setFocused(bool focus);

    // Whether the mouse at `point` is over the widget (its rectangle unless a
    // widget says otherwise).
    virtual bool isMouseOnWidget(sf::Vector2f point) const;

    virtual void mouseEntered();
    virtual void mouseLeft();
    // The mouse moved over the widget, or anywhere while the button that was
    // pressed on the widget is still down.
    virtual void mouseMoved(sf::Vector2f point);
    virtual void leftMousePressed(sf::Vector2f point);
    // The left button came up over this widget.
    virtual void leftMouseReleased(sf::Vector2f point);
    // The left button, pressed on this widget, came up (over it or elsewhere).
    virtual void leftMouseNoLongerDown();
    // A key pressed while the widget has the keyboard; true when it used it.
    virtual bool keyPressed(const sf::Event::KeyEvent& key);

protected:
    // Brings the shapes in line with position, size, theme and state.
    virtual void refresh() {}

    sf::Color faceColour() const;
    sf::Color outlineColour() const;
    // Gives `text` the theme's font, or none when the theme has none.
    void applyFont(sf::Text& text) const;

private:
    sf::Vector2f position;
    sf::Vector2f size;
    std::shared_ptr<const Theme> theme;
    bool hovered = false;
    bool mouseDown = false;
    bool focused = false;
};

} // namespace dz::gui
