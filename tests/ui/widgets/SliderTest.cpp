/*
 * Drives a slider with synthetic events sent through the Gui and compares its value, and the list
 * of values it announced, with positions worked out from the track. The fixture sets range, value
 * and place before it connects its listener, so the list starts empty and holds only what a test
 * causes. The last test sets values directly, without a Gui.
 */
#include "ui/widgets/Slider.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using namespace dz::test;

// A 0 to 100 slider on a 200 x 20 track from x 100 to 300, y 250 to 270, so
// every two pixels along the track are one step.
class SliderTest : public ::testing::Test {
protected:
    SliderTest()
    {
        slider->setSize(200.f, 20.f);
        slider->setMinimum(0.f);
        slider->setMaximum(100.f);
        slider->setValue(50.f);
        slider->setPosition(100.f, 250.f);
        slider->onValueChange.connect([this](float value) { changes.push_back(value); });
        rig.gui.add(slider);
    }

    GuiRig rig;
    dz::gui::Slider::Ptr slider = dz::gui::Slider::create();
    std::vector<float> changes;
};

TEST_F(SliderTest, ClickingTheTrackMovesTheThumbThere)
{
    rig.gui.handleEvent(mouseDown(170, 260));
    // The press is 70 pixels into the 200 pixel track, and 70 / 200 of the range 0 to 100 is 35.
    EXPECT_FLOAT_EQ(slider->getValue(), 35.f);
    rig.gui.handleEvent(mouseUp(170, 260));
    EXPECT_EQ(changes, std::vector<float>{35.f});
    EXPECT_TRUE(slider->isFocused());
}

TEST_F(SliderTest, DraggingFollowsTheMouseEvenOutsideAndStopsAtTheEnds)
{
    rig.gui.handleEvent(mouseDown(120, 260));
    rig.gui.handleEvent(mouseMove(141, 300)); // below the slider
    EXPECT_FLOAT_EQ(slider->getValue(), 21.f); // 20.5 rounds to a whole step
    rig.gui.handleEvent(mouseMove(700, 10));
    EXPECT_FLOAT_EQ(slider->getValue(), 100.f);
    rig.gui.handleEvent(mouseMove(0, 260));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
    rig.gui.handleEvent(mouseUp(0, 260));
    // The press already counts as a change: 20 pixels in gives 10. The extra parentheses keep the
    // macro from splitting the list at its commas.
    EXPECT_EQ(changes, (std::vector<float>{10.f, 21.f, 100.f, 0.f}));
}

TEST_F(SliderTest, GrabbingTheThumbOffCentreDoesNotMakeItJump)
{
    // The thumb of value 50 sits around x 200.
    rig.gui.handleEvent(mouseDown(204, 260));
    // The press is 4 pixels right of the thumb's centre, which on the bare track would mean 52.
    // That offset is kept during the drag, so moving 10 pixels adds exactly 5 instead of landing
    // on 57.
    EXPECT_FLOAT_EQ(slider->getValue(), 50.f);
    rig.gui.handleEvent(mouseMove(214, 260));
    EXPECT_FLOAT_EQ(slider->getValue(), 55.f);
    EXPECT_EQ(changes, std::vector<float>{55.f});
}

TEST_F(SliderTest, ReleasingOutsideEndsTheDrag)
{
    rig.gui.handleEvent(mouseDown(170, 260));
    rig.gui.handleEvent(mouseUp(600, 500));
    EXPECT_FALSE(slider->isMouseDown());
    // Were the drag still on, x 250 would give 75.
    rig.gui.handleEvent(mouseMove(250, 260));
    EXPECT_FLOAT_EQ(slider->getValue(), 35.f);
}

TEST_F(SliderTest, ArrowKeysMoveItOneStepOnlyWhileItHasTheKeyboard)
{
    rig.gui.handleEvent(key(sf::Keyboard::Right));
    EXPECT_FLOAT_EQ(slider->getValue(), 50.f);

    rig.gui.focus(slider);
    struct Case {
        sf::Keyboard::Key code;
        float value;
    };
    // At either end the key still counts as handled, although the value cannot move any further.
    for (const auto& press : {Case{sf::Keyboard::Right, 51.f}, Case{sf::Keyboard::Right, 52.f},
             Case{sf::Keyboard::Left, 51.f}, Case{sf::Keyboard::End, 100.f}, Case{sf::Keyboard::Right, 100.f},
             Case{sf::Keyboard::Home, 0.f}, Case{sf::Keyboard::Left, 0.f}}) {
        SCOPED_TRACE(press.code);
        EXPECT_TRUE(rig.gui.handleEvent(key(press.code)));
        EXPECT_FLOAT_EQ(slider->getValue(), press.value);
    }
    // Nothing is sent when the value stays where it is.
    EXPECT_EQ(changes, (std::vector<float>{51.f, 52.f, 51.f, 100.f, 0.f}));
    // Up and Down are not the slider's: the Gui moves the keyboard on with them.
    for (const auto code : {sf::Keyboard::Up, sf::Keyboard::Down}) {
        EXPECT_FALSE(slider->keyPressed(key(code).key));
    }
    EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
}

TEST(Slider, KeepsItsValueInRangeAndOnWholeSteps)
{
    auto slider = dz::gui::Slider::create(0.f, 100.f);
    std::vector<float> changes;
    slider->onValueChange.connect([&changes](float value) { changes.push_back(value); });
    struct Case {
        float asked;
        float value;
    };
    for (const auto& set : {Case{35.4f, 35.f}, Case{35.6f, 36.f}, Case{-5.f, 0.f}, Case{250.f, 100.f}}) {
        SCOPED_TRACE(set.asked);
        slider->setValue(set.asked);
        EXPECT_FLOAT_EQ(slider->getValue(), set.value);
    }
    EXPECT_EQ(changes, (std::vector<float>{35.f, 36.f, 0.f, 100.f}));

    // The value 100 no longer fits and drops to 40. A minimum of 60 then lies above the maximum,
    // so the maximum rises to 60 and the value follows.
    slider->setMaximum(40.f);
    EXPECT_FLOAT_EQ(slider->getValue(), 40.f);
    slider->setMinimum(60.f);
    EXPECT_FLOAT_EQ(slider->getMaximum(), 60.f);
    EXPECT_FLOAT_EQ(slider->getValue(), 60.f);
}

} // namespace
