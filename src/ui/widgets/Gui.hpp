#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>
#include <boost/signals2/signal.hpp>

#include "ui/widgets/Theme.hpp"
#include "ui/widgets/Widget.hpp"

namespace dz::gui {

// Holds widgets on a render target, hands them the window's mouse and
// keyboard events and draws them, later ones on top. Positions are in the
// target's pixels. One widget at a time has the keyboard: the one clicked
// last, or the next one with Tab or Down (the one before with Shift+Tab or
// Up, when the widget with the keyboard does not use those keys itself);
// Escape takes the keyboard away.
class Gui {
public:
    explicit Gui(sf::RenderTarget& target);

    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // The font of every widget.
    void setFont(std::shared_ptr<const sf::Font> font);
    const Theme& getTheme() const { return *theme; }

    void add(const Widget::Ptr& widget);
    void remove(const Widget::Ptr& widget);
    const std::vector<Widget::Ptr>& getWidgets() const { return widgets; }

    // Passes the event on to the widgets; true when one of them used it.
    // An exception from a widget's handler goes to onHandlerError (the event
    // then counts as used); with nothing connected there it is passed on.
    bool handleEvent(const sf::Event& event);
    void draw();

    Widget::Ptr getFocusedWidget() const { return focused; }
    void focus(const Widget::Ptr& widget);
    void unfocusAll();

    // The message of an exception a widget's handler threw.
    boost::signals2::signal<void(const std::string&)> onHandlerError;

private:
    void drawFocusRing(const Widget& widget);
    bool dispatch(const sf::Event& event);
    // Target pixels one to one.
    sf::View pixelView() const;
    sf::Vector2f toGui(int x, int y) const;
    Widget::Ptr widgetAt(sf::Vector2f point) const;
    bool mouseMoved(sf::Vector2f point);
    bool leftMousePressed(sf::Vector2f point);
    bool leftMouseReleased(sf::Vector2f point);
    bool keyPressed(const sf::Event::KeyEvent& key);
    void focusNext(bool backwards);
    void hover(const Widget::Ptr& widget);

    sf::RenderTarget& target;
    std::shared_ptr<Theme> theme;
    std::vector<Widget::Ptr> widgets;
    Widget::Ptr hovered;
    Widget::Ptr pressed;
    Widget::Ptr focused;
};

} // namespace dz::gui
