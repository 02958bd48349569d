#include "ui/DescriptionText.hpp"

#include <gtest/gtest.h>

#include "ui/UiTestSupport.hpp"

namespace {

class DescriptionText : public ::testing::Test, public dz::test::UiFixture {};

void expectCentredAndFitted(const dz::DescriptionText& description)
{
    const auto& caption = description.getCaption();
    const auto bounds = caption.getGlobalBounds();
    EXPECT_FLOAT_EQ(caption.getPosition().x, 640.0F - bounds.width / 2.0F);
    EXPECT_FLOAT_EQ(caption.getPosition().y, 62.5F);
    EXPECT_EQ(description.getBox().getSize(), sf::Vector2f(bounds.width + 20.0F, bounds.height + 10.0F));
    EXPECT_EQ(description.getBox().getPosition(), sf::Vector2f(bounds.left - 10.0F, bounds.top - 5.0F));
}

TEST_F(DescriptionText, ShowsTheTextCentredInAFittedBox)
{
    dz::DescriptionText description(resources, texture);
    EXPECT_TRUE(description.isVisible());
    ASSERT_EQ(description.getDrawables().size(), 2U);
    EXPECT_EQ(description.getDrawables()[0].get(), &description.getBox()) << "the box is drawn under the caption";
    EXPECT_EQ(description.getCaption().getCharacterSize(), 25U);
    EXPECT_EQ(description.getCaption().getFillColor(), sf::Color::Yellow);

    description.setText("Picked up Badge");
    EXPECT_EQ(description.text(), "Picked up Badge");
    EXPECT_GT(description.getCaption().getGlobalBounds().width, 100.0F);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, EmptyTextHidesAndTheNextTextShowsAgain)
{
    dz::DescriptionText description(resources, texture);
    description.setText("Ouch!!!!");
    const float shortWidth = description.getBox().getSize().x;

    description.setText("");
    EXPECT_FALSE(description.isVisible());
    EXPECT_EQ(description.text(), "Ouch!!!!") << "the caption keeps its old string";

    description.setText("Welcome to Euclid House, home sweet home");
    EXPECT_TRUE(description.isVisible());
    EXPECT_GT(description.getBox().getSize().x, shortWidth);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, TextWiderThanTheWindowStartsLeftOfIt)
{
    dz::DescriptionText description(resources, texture);
    description.setText(std::string(120, 'W'));
    EXPECT_LE(description.getCaption().getPosition().x, 0.0F);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, KeepsUtf8Text)
{
    dz::DescriptionText description(resources, texture);
    description.setText("Caf\xc3\xa9 Zarvello");
    EXPECT_EQ(description.getCaption().getString().getSize(), 13U) << "é is one character";
    EXPECT_EQ(description.text(), "Caf\xc3\xa9 Zarvello");
}

} // namespace
