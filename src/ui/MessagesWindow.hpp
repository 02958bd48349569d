#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/ModalWindow.hpp"

struct luaL_Reg;

namespace dz {

// A modal window that pages through queued messages with Space; the front of
// the queue is the message on display. The box is fitted to the tallest of
// the messages, so it keeps its size and character size from page to page.
class MessagesWindow : public ModalWindow {
public:
    explicit MessagesWindow(Screen& parent);

    // The methods only the scripts' "MessagesWindow" objects have.
    static const luaL_Reg LuaMethods[];

    // Shown at once when the window's text is empty.
    void pushMessage(const std::string& value);
    void setText(const std::string& value) override;

    // Space shows the next message and closes after the last; Escape closes.
    PollResult poll(const sf::Event& event) override;

    const std::deque<std::string>& getMessages() const { return messages; }
    // Every text the window has shown or queued; the box is sized for the tallest.
    const std::vector<sf::String>& getPages() const { return pages; }

protected:
    float fitContent(float width, float tallest) override;

private:
    std::deque<std::string> messages;
    // Every text the window was given, shown or still queued.
    std::vector<sf::String> pages;
};

} // namespace dz
