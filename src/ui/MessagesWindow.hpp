#pragma once

#include <deque>
#include <string>
#include <vector>

#include <SFML/Graphics/ConvexShape.hpp>

#include "ui/ModalWindow.hpp"

struct luaL_Reg;

namespace dz {

// A modal window that pages through queued messages with Space; the front of
// the queue is the message on display. The box is fitted to the tallest of
// the messages, so it keeps its size and character size from page to page.
//
// Its bottom right corner says what comes next: a small "▼" and the key
// that goes on while more follows, the key that closes it on the last page.
// A Space held down when a page opens does not turn it: only a new press
// (after the key was let go) does.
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
    // The corner's key text ("Space", "Space: close") and whether the "▼" shows.
    const sf::Text& getPageMarker() const { return *marker; }
    bool showsMorePages() const { return moreMark->getFillColor().a != 0; }
    const sf::ConvexShape& getMoreMark() const { return *moreMark; }

protected:
    float fitContent(float width, float tallest) override;
    void layoutContent() override;

private:
    std::deque<std::string> messages;
    // Every text the window was given, shown or still queued.
    std::vector<sf::String> pages;
    std::shared_ptr<sf::Text> marker;
    std::shared_ptr<sf::ConvexShape> moreMark;
    // Space was down when the page opened and has not been let go since.
    bool spaceHeld = false;

    void updateMarker();
};

} // namespace dz
