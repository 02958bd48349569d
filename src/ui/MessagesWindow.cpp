#include "ui/MessagesWindow.hpp"

#include <algorithm>

#include "core/Utf8.hpp"

namespace dz {

MessagesWindow::MessagesWindow(Screen& parent) : ModalWindow(parent) {}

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
    return fitPages(pages, width, tallest);
}

PollResult MessagesWindow::poll(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed) {
        return {};
    }
    if (event.key.code == sf::Keyboard::Escape) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    if (event.key.code != sf::Keyboard::Space) {
        return {};
    }
    // With nothing queued, Space simply closes the window.
    if (!messages.empty()) {
        messages.pop_front();
    }
    if (messages.empty()) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    setText(messages.front());
    return {true, ScreenAction::None, {}};
}

} // namespace dz
