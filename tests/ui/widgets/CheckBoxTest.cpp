/*
 * Checks when a check box changes its state and when it tells its listeners. The fixture records
 * the values sent by onChange in order, so the tests can compare both the state and the exact run
 * of signals. Input goes through the Gui, while setChecked is called directly.
 */
#include "ui/widgets/CheckBox.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using namespace dz::test;

class CheckBoxTest : public ::testing::Test {
protected:
    CheckBoxTest()
    {
        box->setTextSize(20);
        box->setPosition(100.f, 360.f);
        box->onChange.connect([this](bool ticked) { changes.push_back(ticked); });
        rig.gui.add(box);
    }

    GuiRig rig;
    dz::gui::CheckBox::Ptr box = dz::gui::CheckBox::create("Fullscreen");
    std::vector<bool> changes;
};

TEST_F(CheckBoxTest, AClickOnTheBoxOrItsTextTogglesIt)
{
    rig.click(110, 370);
    EXPECT_TRUE(box->isChecked());
    // The text starts right of the 24-pixel box.
    const auto area = box->getFullArea();
    // The next click lands 5 pixels inside the right edge. A width above 100 puts it over 95
    // pixels from the left edge, well past the 24-pixel box, so it can only test the text.
    ASSERT_GT(area.width, 100.f);
    rig.click(static_cast<int>(area.left + area.width - 5.f), 372);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(CheckBoxTest, ItTogglesWhenTheButtonComesUpNotBeforeAndNotOutside)
{
    rig.gui.handleEvent(mouseDown(110, 370));
    EXPECT_FALSE(box->isChecked());
    rig.gui.handleEvent(mouseUp(600, 370));
    EXPECT_FALSE(box->isChecked());
    // The press was on the box but the release at x 600 is off it, so no signal may go out either.
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckBoxTest, SpaceTogglesItWhileItHasTheKeyboard)
{
    rig.gui.handleEvent(key(sf::Keyboard::Space));
    EXPECT_FALSE(box->isChecked());
    rig.gui.focus(box);
    rig.gui.handleEvent(key(sf::Keyboard::Space));
    EXPECT_TRUE(box->isChecked());
    rig.gui.handleEvent(key(sf::Keyboard::Space));
    EXPECT_FALSE(box->isChecked());
}

TEST_F(CheckBoxTest, SettingTheSameStateAgainSendsNothing)
{
    box->setChecked(true);
    box->setChecked(true);
    box->setChecked(false);
    // The repeated true leaves no entry, so three calls give two signals.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

} // namespace
