/*
 * Routes window events to widgets and draws them in the order they were added. Mouse positions are
 * first mapped through pixelView, the same view draw uses, so hits match what is on screen. Three
 * shared pointers carry the state between events: hovered, pressed and focused. Handlers run
 * inside handleEvent, which turns their exceptions into onHandlerError when something is connected
 * there.
 */
#include "ui/widgets/Gui.hpp"

#include <algorithm>
#include <exception>

#include <SFML/Graphics/RectangleShape.hpp>

#include "core/Letterbox.hpp"

namespace dz::gui {

// The target is held by reference and must outlive the Gui. The theme exists from the start, so it
// can be dereferenced before a font is set.
Gui::Gui(sf::RenderTarget& target)
    : target(target), theme(std::make_shared<Theme>())
{
}

sf::View Gui::pixelView() const
{
    // Read each time: a render texture may be given its size after the Gui
    // is made, and the game window may be resized or go full screen.
    return canvasView(target);
}

void Gui::setFont(std::shared_ptr<const sf::Font> font)
{
    // A fresh theme, so widgets never see it change under them.
    auto changed = std::make_shared<Theme>(*theme);
    changed->font = std::move(font);
    theme = std::move(changed);
    for (const auto& widget : widgets) {
        widget->setTheme(theme);
    }
}

void Gui::add(const Widget::Ptr& widget)
{
    // Null and widgets already held are ignored, so a widget is drawn and reached by Tab only
    // once.
    if (!widget || std::find(widgets.begin(), widgets.end(), widget) != widgets.end()) {
        return;
    }
    widget->setTheme(theme);
    widgets.push_back(widget);
}

void Gui::remove(const Widget::Ptr& widget)
{
    std::erase(widgets, widget);
    // Clears the state pointers too; otherwise the Gui would keep the widget alive and go on
    // sending it events.
    for (auto* held : {&hovered, &pressed, &focused}) {
        if (*held == widget) {
            held->reset();
        }
    }
}

bool Gui::handleEvent(const sf::Event& event)
{
    try {
        return dispatch(event);
    } catch (const std::exception& error) {
        if (onHandlerError.empty()) {
            // Rethrows the original exception with its type intact.
            throw;
        }
        onHandlerError(error.what());
        return true;
    }
}

bool Gui::dispatch(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::MouseMoved:
        return mouseMoved(toGui(event.mouseMove.x, event.mouseMove.y));
    case sf::Event::MouseButtonPressed:
        return event.mouseButton.button == sf::Mouse::Left
            && leftMousePressed(toGui(event.mouseButton.x, event.mouseButton.y));
    case sf::Event::MouseButtonReleased:
        return event.mouseButton.button == sf::Mouse::Left
            && leftMouseReleased(toGui(event.mouseButton.x, event.mouseButton.y));
    case sf::Event::MouseLeft:
        // Only the hover ends when the mouse leaves the window; pressed stays set, so a drag can
        // go on when the mouse returns.
        hover(nullptr);
        return false;
    case sf::Event::KeyPressed:
        return keyPressed(event.key);
    default:
        return false;
    }
}

void Gui::draw()
{
    // The caller's view is put back at the end, so drawing the widgets does not shift what is
    // drawn afterwards.
    const sf::View previous = target.getView();
    target.setView(pixelView());
    for (const auto& widget : widgets) {
        target.draw(*widget);
    }
    if (focused) {
        drawFocusRing(*focused);
    }
    target.setView(previous);
}

void Gui::drawFocusRing(const Widget& widget)
{
    // The ring grows by two gaps and moves back by one, leaving the same gap on each side: with a
    // gap of 2, a 24 x 24 widget at (10, 10) gets a 28 x 28 ring at (8, 8).
    const float gap = theme->focusRingGap;
    sf::RectangleShape ring(widget.getSize() + sf::Vector2f(2.f * gap, 2.f * gap));
    ring.setPosition(widget.getPosition() - sf::Vector2f(gap, gap));
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineColor(theme->focusRing);
    ring.setOutlineThickness(theme->focusRingThickness);
    target.draw(ring);
}

void Gui::focus(const Widget::Ptr& widget)
{
    if (widget == focused) {
        return;
    }
    if (focused) {
        focused->setFocused(false);
    }
    // A widget that cannot take the keyboard counts as none, so clicking it, or empty space, takes
    // the focus away.
    focused = widget && widget->canFocus() ? widget : nullptr;
    if (focused) {
        focused->setFocused(true);
    }
}

void Gui::unfocusAll()
{
    focus(nullptr);
}

sf::Vector2f Gui::toGui(int x, int y) const
{
    // Uses pixelView rather than the target's current view, which may be set for something else
    // between draws.
    return target.mapPixelToCoords({x, y}, pixelView());
}

Widget::Ptr Gui::widgetAt(sf::Vector2f point) const
{
    // The one drawn on top wins.
    const auto found = std::find_if(
        widgets.rbegin(), widgets.rend(), [point](const auto& widget) { return widget->isMouseOnWidget(point); });
    return found == widgets.rend() ? nullptr : *found;
}

void Gui::hover(const Widget::Ptr& widget)
{
    if (widget == hovered) {
        return;
    }
    if (hovered) {
        hovered->mouseLeft();
    }
    hovered = widget;
    if (hovered) {
        hovered->mouseEntered();
    }
}

bool Gui::mouseMoved(sf::Vector2f point)
{
    // Hover is updated even during a drag, but the move itself then goes to the dragged widget
    // alone.
    hover(widgetAt(point));
    // A widget that is being dragged follows the mouse wherever it goes.
    if (const auto dragged = pressed) {
        dragged->mouseMoved(point);
        return true;
    }
    if (const auto under = hovered) {
        under->mouseMoved(point);
        return true;
    }
    return false;
}

bool Gui::leftMousePressed(sf::Vector2f point)
{
    const auto under = widgetAt(point);
    hover(under);
    focus(under);
    if (!under) {
        return false;
    }
    pressed = under;
    under->leftMousePressed(point);
    return true;
}

bool Gui::leftMouseReleased(sf::Vector2f point)
{
    const auto under = widgetAt(point);
    // Emptied before any handler runs, so the press is over even if a handler throws. The widget
    // that was pressed is told of the release wherever the mouse came up.
    const auto wasPressed = std::move(pressed);
    pressed.reset();
    if (under) {
        under->leftMouseReleased(point);
    }
    if (wasPressed) {
        wasPressed->leftMouseNoLongerDown();
    }
    return under != nullptr || wasPressed != nullptr;
}

bool Gui::keyPressed(const sf::Event::KeyEvent& key)
{
    // Tab and Escape are handled before the focused widget sees them, so no widget can hold on to
    // the keyboard.
    if (key.code == sf::Keyboard::Tab) {
        focusNext(key.shift);
        return true;
    }
    if (key.code == sf::Keyboard::Escape) {
        const bool hadFocus = focused != nullptr;
        unfocusAll();
        // Escape counts as used only if it took the focus from a widget; otherwise the caller may
        // act on it.
        return hadFocus;
    }
    if (const auto receiver = focused; receiver && receiver->keyPressed(key)) {
        return true;
    }
    // Up and Down walk the widgets like Shift+Tab and Tab, so a screen can be
    // worked with the arrow keys (and a gamepad's d-pad) alone.
    if (key.code == sf::Keyboard::Up || key.code == sf::Keyboard::Down) {
        focusNext(key.code == sf::Keyboard::Up);
        return true;
    }
    return false;
}

void Gui::focusNext(bool backwards)
{
    std::vector<Widget::Ptr> candidates;
    std::copy_if(widgets.begin(), widgets.end(), std::back_inserter(candidates),
        [](const auto& widget) { return widget->canFocus(); });
    if (candidates.empty()) {
        return;
    }
    // In reading order, top to bottom and left to right, whatever order the
    // widgets were added in.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& first, const auto& second) {
        // Rows are told apart by exact height: a widget at y 100 comes before one at y 101, even
        // when it lies further right.
        const auto a = first->getPosition();
        const auto b = second->getPosition();
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    if (backwards) {
        std::reverse(candidates.begin(), candidates.end());
    }
    auto current = std::find(candidates.begin(), candidates.end(), focused);
    // Wraps around at the end, and starts at the first candidate when nothing has the focus. With
    // A, B, C in order, Tab on C leads to A; backwards the list is C, B, A, so A leads to C.
    if (current == candidates.end() || ++current == candidates.end()) {
        current = candidates.begin();
    }
    focus(*current);
}

} // namespace dz::gui
