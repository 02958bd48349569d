/*
 * Checks that a label measures its own text, growing with the text and with the text size, and
 * that without a font it has no size and paints no pixel.
 */
#include "ui/widgets/Label.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestKit.hpp"

namespace {

TEST(Label, ItsSizeFollowsTheTextAndItsTextSize)
{
    dz::test::GuiRig rig;
    auto label = dz::gui::Label::create("Music 5%");
    rig.gui.add(label);
    label->setTextSize(18);
    const auto small = label->getSize();
    EXPECT_GT(small.x, 0.f);
    label->setText("Music 100%");
    EXPECT_GT(label->getSize().x, small.x);
    label->setTextSize(36);
    // The text size doubles from 18 to 36, so the check asks for clearly more height without
    // expecting an exact double.
    EXPECT_GT(label->getSize().y, small.y * 1.5f);
    EXPECT_EQ(label->getText(), "Music 100%");
}

TEST(Label, WithoutAFontItHasNoSizeAndDrawsNothing)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(100, 50));
    dz::gui::Gui gui(target);
    auto label = dz::gui::Label::create("Music 5%");
    gui.add(label);
    EXPECT_EQ(label->getSize(), sf::Vector2f(0.f, 0.f));
    target.clear(sf::Color::Black);
    gui.draw();
    target.display();
    const auto image = target.getTexture().copyToImage();
    for (unsigned y = 0; y < 50; ++y) {
        for (unsigned x = 0; x < 100; ++x) {
            // ASSERT stops at the first painted pixel instead of reporting up to 5000.
            ASSERT_EQ(image.getPixel(x, y), sf::Color::Black) << x << "," << y;
        }
    }
}

} // namespace
