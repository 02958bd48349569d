/*
 * Sends mouse and key events through the Gui to one button and counts how often it fires. The
 * fixture places the button over x 100 to 200 and y 100 to 130, and its handler raises presses.
 * The tests send events at points in or out of that area, then compare the counter.
 */
#include "ui/widgets/Button.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using namespace dz::test;

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        button->setPosition(100.f, 100.f);
        button->setSize(100.f, 30.f);
        button->onPress.connect([this] { ++presses; });
        rig.gui.add(button);
    }

    GuiRig rig;
    dz::gui::Button::Ptr button = dz::gui::Button::create("OK");
    int presses = 0;
};

TEST_F(ButtonTest, PressesOnlyWhenTheMouseGoesDownAndComesUpOnIt)
{
    struct Case {
        const char* name;
        sf::Vector2i down;
        sf::Vector2i up;
        int presses;
    };
    for (const auto& mouse : {Case{"down and up inside", {150, 115}, {199, 129}, 1},
             Case{"up outside", {150, 115}, {250, 115}, 0}, Case{"down outside, up inside", {50, 115}, {150, 115}, 0},
             Case{"just below", {150, 131}, {150, 131}, 0}}) {
        SCOPED_TRACE(mouse.name);
        // The four cases share one fixture, so the count of the case before must be cleared.
        presses = 0;
        rig.gui.handleEvent(mouseDown(mouse.down.x, mouse.down.y));
        EXPECT_EQ(presses, 0); // never on the way down
        rig.gui.handleEvent(mouseUp(mouse.up.x, mouse.up.y));
        EXPECT_EQ(presses, mouse.presses);
        // Also holds for the release at x 250: letting go off the button must still end its held
        // state.
        EXPECT_FALSE(button->isMouseDown());
    }
}

TEST_F(ButtonTest, LeavingWhileHeldAndComingBackStillPresses)
{
    rig.gui.handleEvent(mouseDown(150, 115));
    // Moving off drops the hover but not the press, so the release at (160, 120) still counts.
    rig.gui.handleEvent(mouseMove(400, 400));
    EXPECT_FALSE(button->isHovered());
    rig.gui.handleEvent(mouseMove(160, 120));
    rig.gui.handleEvent(mouseUp(160, 120));
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, SpaceOrEnterPressItOnlyWhileItHasTheKeyboard)
{
    rig.gui.handleEvent(key(sf::Keyboard::Enter));
    EXPECT_EQ(presses, 0);
    rig.gui.focus(button);
    rig.gui.handleEvent(key(sf::Keyboard::Enter));
    rig.gui.handleEvent(key(sf::Keyboard::Space));
    rig.gui.handleEvent(key(sf::Keyboard::A));
    // One for Enter and one for Space after the focus; the earlier Enter and the A add nothing.
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, OtherMouseButtonsDoNothing)
{
    rig.gui.handleEvent(mouseButton(sf::Event::MouseButtonPressed, 150, 115, sf::Mouse::Right));
    rig.gui.handleEvent(mouseButton(sf::Event::MouseButtonReleased, 150, 115, sf::Mouse::Right));
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button->isFocused());
}

} // namespace
