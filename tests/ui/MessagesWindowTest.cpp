#include "ui/MessagesWindow.hpp"

#include <gtest/gtest.h>

#include "support/WindowResources.hpp"

namespace {

class MessagesWindowTest : public ::testing::Test {
protected:
    std::string shown() const { return messages.getText().getString().toAnsiString(); }

    dz::PollResult press(sf::Keyboard::Key key) { return messages.poll(dz::test::keyPressed(key)); }

    dz::test::WindowResources window;
    dz::MessagesWindow messages{window.parent};
};

TEST_F(MessagesWindowTest, SpacePagesThroughTheMessagesThenCloses)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    EXPECT_EQ(shown(), "first");

    auto answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::None);
    EXPECT_EQ(shown(), "second");

    answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    EXPECT_TRUE(messages.getMessages().empty());
}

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
    EXPECT_EQ(messages.getMessages().size(), 2u);
    EXPECT_EQ(shown(), "first");
}

TEST_F(MessagesWindowTest, SpaceWithNothingQueuedCloses)
{
    const auto answer = press(sf::Keyboard::Space);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
}

TEST_F(MessagesWindowTest, OtherEventsAreNotHandled)
{
    messages.pushMessage("first");
    messages.pushMessage("second");
    for (const auto& event : {dz::test::keyPressed(sf::Keyboard::Enter), dz::test::keyReleased(sf::Keyboard::Space),
                              dz::test::keyPressed(sf::Keyboard::Down)}) {
        const auto answer = messages.poll(event);
        EXPECT_FALSE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::None);
    }
    EXPECT_EQ(shown(), "first");
    EXPECT_EQ(messages.getMessages().size(), 2u);
}

} // namespace
