#include "ui/MessagesWindow.hpp"

namespace dz {

MessagesWindow::MessagesWindow(Screen& parent) : ModalWindow(parent) {}

void MessagesWindow::pushMessage(const std::string& message)
{
    if (text->getString().isEmpty()) {
        setText(message);
    }
    messages.push_back(message);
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
