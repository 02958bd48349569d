/*
 * Tests how the Gui shares out events, keyboard focus and drawing among its widgets. The tests
 * build their own rig, add widgets, feed events to handleEvent, and then look at the focused
 * widget, the widgets' states or the pixels drawn. Focus links many of them: a click or a walking
 * key sets it, and later keys go to the widget that holds it. The return value of handleEvent is
 * checked too, since it tells whether the Gui used the event.
 */
#include "ui/widgets/Gui.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/Button.hpp"
#include "ui/widgets/CheckBox.hpp"
#include "ui/widgets/Label.hpp"
#include "ui/widgets/Slider.hpp"
#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using namespace dz::test;

TEST(Gui, TheWidgetOnTopTakesTheClick)
{
    GuiRig rig;
    auto below = dz::gui::Button::create("below");
    auto above = dz::gui::Button::create("above");
    // Both buttons cover the same rectangle, so only the order of adding can decide: the one added
    // last is on top.
    for (const auto& button : {below, above}) {
        button->setPosition(100.f, 100.f);
        button->setSize(100.f, 30.f);
        rig.gui.add(button);
    }
    int belowPresses = 0;
    int abovePresses = 0;
    below->onPress.connect([&belowPresses] { ++belowPresses; });
    above->onPress.connect([&abovePresses] { ++abovePresses; });
    rig.click(150, 115);
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(abovePresses, 1);
    EXPECT_EQ(rig.gui.getFocusedWidget(), above);
}

TEST(Gui, AFailingHandlerIsReportedAndTheGuiGoesOn)
{
    GuiRig rig;
    auto button = dz::gui::Button::create("OK");
    button->setPosition(100.f, 100.f);
    button->setSize(100.f, 30.f);
    rig.gui.add(button);
    int presses = 0;
    button->onPress.connect([&presses] {
        ++presses;
        throw std::runtime_error("bad lexical cast");
    });

    // Nobody listening: the owner did not ask to be told, so it sees the exception.
    rig.gui.handleEvent(mouseDown(150, 115));
    // The press only arms the button; the handler runs, and throws, on the release. This is the
    // first of the three presses counted below.
    EXPECT_THROW(rig.gui.handleEvent(mouseUp(150, 115)), std::runtime_error);

    std::vector<std::string> reported;
    rig.gui.onHandlerError.connect([&reported](const std::string& error) { reported.push_back(error); });
    // The exception left handleEvent in the middle of the release, yet the button must not stay
    // held, or the next click would start from a wrong state.
    EXPECT_FALSE(button->isMouseDown());
    rig.gui.handleEvent(mouseDown(150, 115));
    EXPECT_TRUE(rig.gui.handleEvent(mouseUp(150, 115)));
    // Enter reaches the button because the clicks gave it the focus.
    EXPECT_TRUE(rig.gui.handleEvent(key(sf::Keyboard::Enter)));
    // Two reports for three throws: the first one came before anyone was connected and went to the
    // caller instead.
    EXPECT_EQ(reported, std::vector<std::string>(2, "bad lexical cast"));
    EXPECT_EQ(presses, 3);
    // The button still works as a button.
    EXPECT_FALSE(button->isMouseDown());
    EXPECT_EQ(rig.gui.getFocusedWidget(), button);
}

TEST(Gui, TabWalksTheKeyboardThroughTheWidgetsAndEscapeTakesItAway)
{
    GuiRig rig;
    auto label = dz::gui::Label::create("Music");
    auto slider = dz::gui::Slider::create(0.f, 100.f);
    auto box = dz::gui::CheckBox::create("Fullscreen");
    auto button = dz::gui::Button::create("OK");
    for (const dz::gui::Widget::Ptr& widget : std::vector<dz::gui::Widget::Ptr>{label, slider, box, button}) {
        rig.gui.add(widget);
    }
    // The label is skipped because it takes no keyboard focus, and the fourth Tab wraps from the
    // button back to the slider.
    const std::vector<dz::gui::Widget::Ptr> order{slider, box, button, slider};
    for (const auto& expected : order) {
        EXPECT_TRUE(rig.gui.handleEvent(key(sf::Keyboard::Tab)));
        EXPECT_EQ(rig.gui.getFocusedWidget(), expected);
        EXPECT_TRUE(expected->isFocused());
    }
    // With true as second argument Tab walks backwards, here wrapping from the first widget to the
    // last.
    rig.gui.handleEvent(key(sf::Keyboard::Tab, true));
    EXPECT_EQ(rig.gui.getFocusedWidget(), button);
    EXPECT_FALSE(slider->isFocused());

    EXPECT_TRUE(rig.gui.handleEvent(key(sf::Keyboard::Escape)));
    EXPECT_EQ(rig.gui.getFocusedWidget(), nullptr);
    EXPECT_FALSE(button->isFocused());
    // Nothing has the focus any more, so this Escape is left unused for the owner to handle.
    EXPECT_FALSE(rig.gui.handleEvent(key(sf::Keyboard::Escape)));
}

TEST(Gui, AClickOnNothingTakesTheKeyboardAway)
{
    GuiRig rig;
    auto slider = dz::gui::Slider::create(0.f, 100.f);
    slider->setPosition(100.f, 100.f);
    rig.gui.add(slider);
    rig.click(110, 105);
    EXPECT_TRUE(slider->isFocused());
    rig.click(700, 500);
    EXPECT_FALSE(slider->isFocused());
    EXPECT_EQ(rig.gui.getFocusedWidget(), nullptr);
}

TEST(Gui, HoverFollowsTheMouse)
{
    GuiRig rig;
    auto button = dz::gui::Button::create("OK");
    button->setPosition(100.f, 100.f);
    button->setSize(100.f, 30.f);
    rig.gui.add(button);
    rig.gui.handleEvent(mouseMove(150, 110));
    EXPECT_TRUE(button->isHovered());
    rig.gui.handleEvent(mouseMove(150, 200));
    EXPECT_FALSE(button->isHovered());
    rig.gui.handleEvent(mouseMove(150, 110));
    // This event carries no position. The last known one, (150, 110), is still over the button, so
    // the hover has to be cleared by the event itself.
    sf::Event left{};
    left.type = sf::Event::MouseLeft;
    rig.gui.handleEvent(left);
    EXPECT_FALSE(button->isHovered());
}

TEST(Gui, DrawsTheWidgetsWithTheFocusShownAndLeavesTheTargetsViewAlone)
{
    GuiRig rig;
    auto slider = dz::gui::Slider::create(0.f, 100.f);
    slider->setSize(200.f, 20.f);
    slider->setPosition(100.f, 100.f);
    rig.gui.add(slider);
    // Someone else's view on the target, as a scene with a camera would leave it.
    rig.target.setView(sf::View(sf::FloatRect(1000.f, 1000.f, 400.f, 300.f)));

    const auto outlineAt = [&rig] {
        rig.target.clear(sf::Color::Black);
        rig.gui.draw();
        // A render texture has to be finished with display() before its pixels can be read back.
        rig.target.display();
        // The track's top edge, right of the thumb.
        return rig.target.getTexture().copyToImage().getPixel(250, 100);
    };
    const auto& theme = rig.gui.getTheme();
    EXPECT_EQ(outlineAt(), theme.outline);
    rig.gui.focus(slider);
    EXPECT_EQ(outlineAt(), theme.focus);
    // The centre of the view set above: 1000 + 400 / 2 and 1000 + 300 / 2. That view does not show
    // the slider's place at all, so the colours read before also prove that the Gui draws with a
    // view of its own.
    EXPECT_EQ(rig.target.getView().getCenter(), sf::Vector2f(1200.f, 1150.f));
}

TEST(Gui, TheWidgetWithTheKeyboardHasAVisibleRingAroundIt)
{
    GuiRig rig;
    auto button = dz::gui::Button::create("OK");
    button->setSize(100.f, 30.f);
    button->setPosition(100.f, 100.f);
    rig.gui.add(button);
    const auto& theme = rig.gui.getTheme();
    // Just outside the button's left edge, in the middle of its height.
    const auto ringPixel = [&rig, &theme] {
        rig.target.clear(sf::Color::Black);
        rig.gui.draw();
        rig.target.display();
        // The ring starts focusRingGap pixels away from the button, so the pixel one further out
        // lies on it. With a gap of 2, for example, x would be 97. The row is 100 + 30 / 2.
        return rig.target.getTexture().copyToImage().getPixel(
            static_cast<unsigned>(100.f - theme.focusRingGap - 1.f), 115);
    };
    EXPECT_EQ(ringPixel(), sf::Color::Black);
    rig.gui.focus(button);
    EXPECT_EQ(ringPixel(), theme.focusRing);
    rig.gui.unfocusAll();
    EXPECT_EQ(ringPixel(), sf::Color::Black);
}

TEST(Gui, TabFollowsTheScreenTopToBottomNotTheOrderOfAdding)
{
    GuiRig rig;
    auto ok = dz::gui::Button::create("OK");
    auto cancel = dz::gui::Button::create("Cancel");
    auto slider = dz::gui::Slider::create(0.f, 100.f);
    auto box = dz::gui::CheckBox::create("Fullscreen");
    ok->setPosition(100.f, 400.f);
    cancel->setPosition(300.f, 400.f);
    slider->setPosition(100.f, 100.f);
    box->setPosition(100.f, 200.f);
    // Added in an order that differs from the screen's, so walking in order of adding would fail
    // at the first Tab. OK and Cancel share y 400, where the left one comes first.
    for (const dz::gui::Widget::Ptr& widget : std::vector<dz::gui::Widget::Ptr>{ok, cancel, slider, box}) {
        rig.gui.add(widget);
    }
    for (const dz::gui::Widget::Ptr& expected : std::vector<dz::gui::Widget::Ptr>{slider, box, ok, cancel}) {
        rig.gui.handleEvent(key(sf::Keyboard::Tab));
        EXPECT_EQ(rig.gui.getFocusedWidget(), expected);
    }
}

TEST(Gui, UpAndDownWalkTheWidgetsSoArrowsAndSpaceWorkTheWholeScreen)
{
    // The settings screen's layout: two volumes, a switch, OK and Cancel.
    GuiRig rig;
    auto music = dz::gui::Slider::create(0.f, 100.f);
    auto sounds = dz::gui::Slider::create(0.f, 100.f);
    auto box = dz::gui::CheckBox::create("Fullscreen");
    auto ok = dz::gui::Button::create("OK");
    auto cancel = dz::gui::Button::create("Cancel");
    music->setPosition(100.f, 100.f);
    sounds->setPosition(100.f, 150.f);
    box->setPosition(100.f, 200.f);
    ok->setPosition(100.f, 400.f);
    cancel->setPosition(300.f, 400.f);
    for (const dz::gui::Widget::Ptr& widget : std::vector<dz::gui::Widget::Ptr>{ok, cancel, music, sounds, box}) {
        rig.gui.add(widget);
    }
    // Starting in the middle leaves room for the arrows to move the value either way.
    for (const auto& slider : {music, sounds}) {
        slider->setValue(50.f);
    }
    box->setChecked(false);
    int oks = 0;
    ok->onPress.connect([&oks] { ++oks; });

    struct Step {
        sf::Keyboard::Key code;
        dz::gui::Widget::Ptr focused;
    };
    // The steps build on each other, starting with no focus, where Down picks the topmost widget.
    // Left and Right change a slider's value and keep the focus on it. Down from Cancel wraps to
    // the first slider, and Up from there wraps back.
    const std::vector<Step> steps{
        {sf::Keyboard::Down, music},
        {sf::Keyboard::Right, music},
        {sf::Keyboard::Down, sounds},
        {sf::Keyboard::Left, sounds},
        {sf::Keyboard::Left, sounds},
        {sf::Keyboard::Down, box},
        {sf::Keyboard::Space, box},
        {sf::Keyboard::Down, ok},
        {sf::Keyboard::Down, cancel},
        {sf::Keyboard::Down, music},
        {sf::Keyboard::Up, cancel},
        {sf::Keyboard::Up, ok},
        {sf::Keyboard::Space, ok},
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        // Several steps expect the same widget, so the index is needed to tell which one failed.
        SCOPED_TRACE(step);
        EXPECT_TRUE(rig.gui.handleEvent(key(steps[step].code)));
        EXPECT_EQ(rig.gui.getFocusedWidget(), steps[step].focused);
    }
    EXPECT_FLOAT_EQ(music->getValue(), 51.f);
    // An arrow moves the value by 1: two Lefts take 50 to 48, as one Right took the other slider
    // to 51.
    EXPECT_FLOAT_EQ(sounds->getValue(), 48.f);
    EXPECT_TRUE(box->isChecked());
    // Space was pressed twice, but the first one went to the check box.
    EXPECT_EQ(oks, 1);

    // Up from nothing starts at the bottom.
    rig.gui.unfocusAll();
    EXPECT_TRUE(rig.gui.handleEvent(key(sf::Keyboard::Up)));
    EXPECT_EQ(rig.gui.getFocusedWidget(), cancel);
}

TEST(Gui, ARemovedWidgetGetsNoMoreEvents)
{
    GuiRig rig;
    auto button = dz::gui::Button::create("OK");
    button->setPosition(100.f, 100.f);
    button->setSize(100.f, 30.f);
    int presses = 0;
    button->onPress.connect([&presses] { ++presses; });
    rig.gui.add(button);
    rig.gui.handleEvent(mouseDown(150, 115));
    // Removed between press and release: the release at the same point would otherwise complete
    // the click. The test's own pointer keeps the button and its handler alive, so a stray press
    // would be counted.
    rig.gui.remove(button);
    rig.gui.handleEvent(mouseUp(150, 115));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(rig.gui.getWidgets().empty());
}

} // namespace
