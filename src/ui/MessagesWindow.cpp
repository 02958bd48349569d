#include "ui/MessagesWindow.hpp"

#include <algorithm>

#include "core/KeyState.hpp"
#include "core/Utf8.hpp"

namespace dz {

namespace {

constexpr unsigned MarkerSize = 14;
constexpr float MarkSide = 10.f;
constexpr float MarkerGap = 6.f;
const sf::Color MarkerColour(200, 200, 200);

} // namespace

MessagesWindow::MessagesWindow(Screen& parent)
    : ModalWindow(parent),
      marker(std::make_shared<sf::Text>("", font, MarkerSize)),
      moreMark(std::make_shared<sf::ConvexShape>(3)),
      // The key that opened the window may still be down.
      spaceHeld(KeyState::isPressed(sf::Keyboard::Space))
{
    marker->setFillColor(MarkerColour);
    moreMark->setPoint(0, {0.f, 0.f});
    moreMark->setPoint(1, {MarkSide, 0.f});
    moreMark->setPoint(2, {MarkSide * 0.5f, MarkSide * 0.8f});
    addDrawable(marker);
    addDrawable(moreMark);
    updateMarker();
}

void MessagesWindow::updateMarker()
{
    // The last page (or a window with no queue) closes with Space.
    const bool more = messages.size() > 1;
    marker->setString(more ? "Space" : "Space: close");
    moreMark->setFillColor(more ? MarkerColour : sf::Color::Transparent);
    layoutContent();
}

void MessagesWindow::layoutContent()
{
    ModalWindow::layoutContent();
    if (!marker) {
        return; // still being built
    }
    const auto area = box->getGlobalBounds();
    const auto bounds = marker->getLocalBounds();
    const float right = area.left + area.width - ContentPadding;
    const float bottom = area.top + area.height - ContentPadding * 0.5f;
    marker->setPosition(right - bounds.left - bounds.width, bottom - bounds.top - bounds.height);
    moreMark->setPosition(right - bounds.width - MarkerGap - MarkSide, bottom - MarkSide * 0.8f - 2.f);
}

void MessagesWindow::pushMessage(const std::string& value)
{
    messages.push_back(value);
    pages.push_back(fromUtf8(value));
    if (message.isEmpty()) {
        setText(value);
    } else {
        // A taller page to come makes the box taller now.
        arrange();
    }
    updateMarker();
}

void MessagesWindow::setText(const std::string& value)
{
    const sf::String page = fromUtf8(value);
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) {
        pages.push_back(page);
    }
    ModalWindow::setText(value);
}

float MessagesWindow::fitContent(float width, float tallest)
{
    // Room under the text for the corner's marker.
    const float markerRoom = font.getLineSpacing(MarkerSize);
    return fitPages(pages, width, std::max(0.f, tallest - markerRoom)) + markerRoom;
}

PollResult MessagesWindow::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Space) {
        spaceHeld = false;
        return {};
    }
    if (event.type != sf::Event::KeyPressed) {
        return {};
    }
    if (event.key.code == sf::Keyboard::Escape) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    if (event.key.code != sf::Keyboard::Space) {
        return {};
    }
    if (spaceHeld) {
        // The key's own repeat, or the press that opened the page.
        return {true, ScreenAction::None, {}};
    }
    spaceHeld = true;
    // With nothing queued, Space simply closes the window.
    if (!messages.empty()) {
        messages.pop_front();
    }
    if (messages.empty()) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    setText(messages.front());
    updateMarker();
    return {true, ScreenAction::None, {}};
}

} // namespace dz
