/*
 * Checks a window that shows queued messages one page at a time. Messages are pushed, key events
 * go in through poll, and its answer tells whether the event was used and whether the window
 * should close. The front of the queue stands for the page on screen: Space drops it and shows the
 * next, and on the last page asks to close. A page turns once per press, so a Space release has to
 * reach poll before another press counts.
 */
#include "ui/MessagesWindow.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/KeyState.hpp"
#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"

namespace {

// The fixture declares the resources before the window built on them; members are made in that
// order and destroyed in reverse, so the window never outlives its parent.
class MessagesWindowTest : public ::testing::Test {
protected:
    // Reads the text as laid out, which for the short messages used with it equals the message
    // itself.
    std::string shown() const { return messages.getText().getString().toAnsiString(); }

    // A whole press: down, then let go, as a player turns a page.
    dz::PollResult press(sf::Keyboard::Key key)
    {
        // The answer to the key going down is the one that matters, so it is kept. The release is
        // still sent, because without it the next Space would count as a repeat and turn nothing.
        const auto answer = messages.poll(dz::test::keyPressed(key));
        messages.poll(dz::test::keyReleased(key));
        return answer;
    }

    dz::test::WindowResources window;
    dz::MessagesWindow messages{window.parent};
};

TEST_F(MessagesWindowTest, SpacePagesThroughTheMessagesThenCloses)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    // The first message pushed into an empty window appears at once, and the second waits behind
    // it.
    EXPECT_EQ(shown(), "first");

    auto answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "second");

    answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    // Space on the last page asks for closing, and that page leaves the queue too, so the queue
    // ends up empty.
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    EXPECT_TRUE(messages.getMessages().empty());
}

// Text set directly occupies the screen without joining the queue. The first push therefore finds
// text already showing and stays hidden at the front, where the next Space drops it as if it had
// been read. Three messages then take three presses: to the second, to the third, and to close.
TEST_F(MessagesWindowTest, AFirstMessageAfterSetTextIsNeverShown)
{
    messages.setText("Listen:");
    messages.pushMessage("first");
    messages.pushMessage("second");
    messages.pushMessage("third");
    EXPECT_EQ(shown(), "Listen:");
    EXPECT_EQ(press(sf::Keyboard::Space).action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "second");
    EXPECT_EQ(press(sf::Keyboard::Space).action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "third");
    EXPECT_EQ(press(sf::Keyboard::Space).action, dz::ScreenAction::CloseWindow);
}

TEST_F(MessagesWindowTest, EscapeClosesAndKeepsTheQueue)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    const auto answer = press(sf::Keyboard::Escape);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    // Unlike Space, Escape takes nothing from the queue, so both messages are still there and the
    // page stays where it was.
    EXPECT_EQ(messages.getMessages().size(), 2u);
    EXPECT_EQ(shown(), "first");
}

TEST_F(MessagesWindowTest, SpaceWithNothingQueuedCloses)
{
    // With no page to drop, the first press already asks for closing.
    const auto answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
}

TEST_F(MessagesWindowTest, OtherEventsAreNotHandled)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    // The release of Space belongs here as well: the window notes it for its own page turning but
    // reports it as not handled.
    for (const auto& event : {dz::test::keyPressed(sf::Keyboard::Enter), dz::test::keyReleased(sf::Keyboard::Space),
                              dz::test::keyPressed(sf::Keyboard::Down)}) {
        const auto answer = messages.poll(event);
        EXPECT_FALSE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::None);
    }
    EXPECT_EQ(shown(), "first");
    EXPECT_EQ(messages.getMessages().size(), 2u);
}

// Pages as the scripts push them: wrapped at 51 columns, the box as tall as
// the tallest needs at the default canvas.
TEST_F(MessagesWindowTest, EveryPageStaysInsideOneBoxAtEverySize)
{
    const std::vector<std::string> pages{
        "THE ZARVELLO TIMES",
        "Ranger Dot: \"My logbook! I've been writing in it\nevery day since 1987. Day 12,410: still nothing\n"
        "spooky. Except the owl. Here's $15 for the trouble.\nAnd a marshmallow, slightly used, from the jar.",
        "\"Whoever hid the canoe paddles in the mess hall:\nvery funny. Love, Counsellor Jim.\"",
    };
    // Makes sure the longest page really has the 51 columns the scripts wrap at, so that editing
    // the text cannot quietly make the test easier.
    ASSERT_EQ(dz::test::longestLine(pages[1]), 51u);
    for (const auto size : dz::test::PlayerCanvasSizes) {
        SCOPED_TRACE(dz::test::sizeName(size));
        dz::test::SizedCanvas canvas(window.resources, size);
        dz::MessagesWindow pager(canvas.parent);
        // All pages are queued before anything is measured, since the box and letter size have to
        // suit the largest page and not just the one showing.
        for (const auto& page : pages) {
            pager.pushMessage(page);
        }
        // Height for the longest page, which has four lines: 20 + 30 * 4 = 140.
        pager.setHeight(20.f + 30.f * 4.f);
        const auto box = pager.getBox().getGlobalBounds();
        EXPECT_TRUE(dz::test::isInside(pager.getBorder().getGlobalBounds(), canvas.area()));
        // Taken on the first page and compared on every later one.
        const auto characterSize = pager.getText().getCharacterSize();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page);
            // Letters are compared instead of whole strings, because a narrow canvas may break the
            // lines in other places.
            EXPECT_EQ(dz::test::lettersOf(pager.getText().getString()), dz::test::lettersOf(pages[page]));
            EXPECT_TRUE(dz::test::isInside(pager.getText().getGlobalBounds(), box));
            // Paging moves neither the box nor the size of the letters.
            EXPECT_EQ(pager.getBox().getGlobalBounds(), box);
            EXPECT_EQ(pager.getText().getCharacterSize(), characterSize);
            // After the last page this press asks for closing; nothing is read from the window
            // after that.
            pager.poll(dz::test::keyPressed(sf::Keyboard::Space));
            pager.poll(dz::test::keyReleased(sf::Keyboard::Space));
        }
    }
}

TEST_F(MessagesWindowTest, EveryPageIsReadAsUtf8)
{
    messages.pushMessage(dz::test::CafeUtf8);
    // The first page is shown by the push and this one by Space, so both ways of putting a message
    // on screen are checked for decoding.
    messages.pushMessage("Menu: " + dz::test::CafeUtf8);
    EXPECT_EQ(dz::test::lettersIn(messages.getText().getString()), dz::test::CafeLetters);
    ASSERT_EQ(press(sf::Keyboard::Space).action, dz::ScreenAction::None);
    // The expected page is built from code points, one entry per letter, so a letter of several
    // bytes that was split would show up as extra entries.
    auto menu = std::vector<sf::Uint32>{'M', 'e', 'n', 'u', ':', ' '};
    menu.insert(menu.end(), dz::test::CafeLetters.begin(), dz::test::CafeLetters.end());
    EXPECT_EQ(dz::test::lettersIn(messages.getText().getString()), menu);
}

TEST_F(MessagesWindowTest, TheCornerShowsTheMarkerAndTheKeyUntilTheLastPageShowsTheClosingKey)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    EXPECT_TRUE(messages.showsMorePages());
    EXPECT_EQ(messages.getPageMarker().getString().toAnsiString(), "Space");
    // Bottom right inside the box, the mark left of the key, neither over the text.
    const auto box = messages.getBox().getGlobalBounds();
    const auto key = messages.getPageMarker().getGlobalBounds();
    const auto mark = messages.getMoreMark().getGlobalBounds();
    EXPECT_TRUE(dz::test::isInside(key, box));
    EXPECT_TRUE(dz::test::isInside(mark, box));
    // Past the middle in both directions, so the key lies in the bottom right quarter whatever the
    // font's exact width.
    EXPECT_GT(key.left, box.left + box.width * 0.5f);
    EXPECT_GT(key.top, box.top + box.height * 0.5f);
    EXPECT_LT(mark.left + mark.width, key.left);
    EXPECT_FALSE(messages.getText().getGlobalBounds().intersects(key));

    ASSERT_EQ(press(sf::Keyboard::Space).action, dz::ScreenAction::None);
    EXPECT_FALSE(messages.showsMorePages());
    EXPECT_EQ(messages.getPageMarker().getString().toAnsiString(), "Space: close");
    // The closing label is longer than the plain key name and must still fit inside the same box.
    EXPECT_TRUE(dz::test::isInside(messages.getPageMarker().getGlobalBounds(), box));
}

TEST_F(MessagesWindowTest, AHeldSpaceTurnsOnePageOnlyANewPressTurnsTheNext)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    messages.pushMessage("third");
    // Polled directly, because the helper would send the release as well and the key would not
    // stay held.
    EXPECT_EQ(messages.poll(dz::test::keyPressed(sf::Keyboard::Space)).action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "second");
    // The key's repeat while it is held changes nothing.
    EXPECT_EQ(messages.poll(dz::test::keyPressed(sf::Keyboard::Space)).action, dz::ScreenAction::None);
    EXPECT_EQ(messages.poll(dz::test::keyPressed(sf::Keyboard::Space)).action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "second");
    messages.poll(dz::test::keyReleased(sf::Keyboard::Space));
    EXPECT_EQ(messages.poll(dz::test::keyPressed(sf::Keyboard::Space)).action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "third");
}

TEST(MessagesWindowOpening, ASpaceDownWhenTheWindowOpensDoesNotTurnItsFirstPage)
{
    dz::test::WindowResources window;
    // Reports Space as down while the window is being made, so it has to stand before the window.
    // It stays in force for the whole test: the page turns in the end because the release event
    // arrived, not because the reported state changed.
    const dz::KeyState::Override spaceDown([](sf::Keyboard::Key key) { return key == sf::Keyboard::Space; });
    dz::MessagesWindow messages{window.parent};
    messages.pushMessage("first");
    messages.pushMessage("second");
    // Stands for the repeat of a key that was already held, for instance to get past whatever came
    // before, so the first page must stay.
    messages.poll(dz::test::keyPressed(sf::Keyboard::Space));
    EXPECT_EQ(messages.getText().getString().toAnsiString(), "first");
    messages.poll(dz::test::keyReleased(sf::Keyboard::Space));
    messages.poll(dz::test::keyPressed(sf::Keyboard::Space));
    EXPECT_EQ(messages.getText().getString().toAnsiString(), "second");
}

} // namespace
