#pragma once

#include <deque>
#include <string>

#include "ui/ModalWindow.hpp"

struct luaL_Reg;

namespace dz {

// A modal window that pages through queued messages with Space; the front of
// the queue is the message on display.
class MessagesWindow : public ModalWindow {
public:
    explicit MessagesWindow(Screen& parent);

    // The methods only the scripts' "MessagesWindow" objects have.
    static const luaL_Reg LuaMethods[];

    // Shown at once when the window's text is empty.
    void pushMessage(const std::string& message);

    // Space shows the next message and closes after the last; Escape closes.
    PollResult poll(const sf::Event& event) override;

    const std::deque<std::string>& getMessages() const { return messages; }

private:
    std::deque<std::string> messages;
};

} // namespace dz
