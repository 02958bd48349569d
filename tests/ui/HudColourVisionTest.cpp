// The HUD's texts must stay readable for players with the common red-green
// colour blindnesses. Each text colour is seen as a protanope and a
// deuteranope would see it (Machado, Oliveira and Fernandes 2009, severity
// 1.0, applied to linear RGB) and its contrast against the bar is measured
// as WCAG 2 defines it. 3:1 is WCAG's threshold for large text; the HUD's
// texts are 15 pixels and up in a bold face. The bar is translucent, so its
// colour is taken over the darkest and the lightest map it can lie on.
//
// The health colours are fixed and red does not pass over a light map for
// these players; what remedies that is the word beside the number, which
// must pass everywhere.

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ui/GameWorld.hpp"
#include "ui/Hud.hpp"
#include "ui/UiTestSupport.hpp"

namespace {

using Linear = std::array<double, 3>;
using Matrix = std::array<Linear, 3>;

const Matrix Normal{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
const Matrix Protanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                         {-0.003882, -0.048116, 1.051998}}};
const Matrix Deuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                           {-0.011820, 0.042940, 0.968881}}};

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

Linear linearOf(sf::Color colour)
{
    return {toLinear(colour.r / 255.0), toLinear(colour.g / 255.0), toLinear(colour.b / 255.0)};
}

// `top` drawn over the opaque `under` with the usual alpha blending.
sf::Color over(sf::Color top, sf::Color under)
{
    const double alpha = top.a / 255.0;
    const auto mix = [alpha](sf::Uint8 one, sf::Uint8 other) {
        return static_cast<sf::Uint8>(std::lround(one * alpha + other * (1.0 - alpha)));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

Linear seenWith(const Matrix& vision, const Linear& colour)
{
    Linear seen{};
    for (std::size_t row = 0; row < 3; ++row) {
        double sum = 0.0;
        for (std::size_t column = 0; column < 3; ++column) {
            sum += vision[row][column] * colour[column];
        }
        seen[row] = std::clamp(sum, 0.0, 1.0);
    }
    return seen;
}

double luminance(const Linear& colour)
{
    return 0.2126 * colour[0] + 0.7152 * colour[1] + 0.0722 * colour[2];
}

double contrast(const Linear& one, const Linear& other)
{
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

double contrastSeenWith(const Matrix& vision, sf::Color text, sf::Color background)
{
    return contrast(seenWith(vision, linearOf(text)), seenWith(vision, linearOf(background)));
}

constexpr double Threshold = 3.0;

struct Vision {
    const char* name;
    const Matrix* matrix;
};
const Vision Visions[] = {{"normal", &Normal}, {"protanopia", &Protanopia}, {"deuteranopia", &Deuteranopia}};
const sf::Color Maps[] = {sf::Color::Black, sf::Color::White};

class HudColourVision : public ::testing::Test, public dz::test::UiFixture {
protected:
    std::shared_ptr<dz::GameWorld> world = std::make_shared<dz::GameWorld>(0);
    dz::Hud hud{resources, texture, world, true};

    double worstContrast(sf::Color text) const
    {
        double worst = 1e9;
        for (const auto& map : Maps) {
            const auto background = over(hud.getBar().getFillColor(), map);
            for (const auto& vision : Visions) {
                worst = std::min(worst, contrastSeenWith(*vision.matrix, text, background));
            }
        }
        return worst;
    }
};

TEST(ColourVisionMaths, AgreesWithKnownValues)
{
    EXPECT_NEAR(contrast(linearOf(sf::Color::White), linearOf(sf::Color::Black)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(linearOf(sf::Color(119, 119, 119)), linearOf(sf::Color::White)), 4.48, 0.01);
    // Pure red and pure green, far apart for most players, come close for a deuteranope.
    EXPECT_GT(contrastSeenWith(Normal, sf::Color::Red, sf::Color::Green), 2.9);
    EXPECT_LT(contrastSeenWith(Deuteranopia, sf::Color::Red, sf::Color::Green), 2.5);
    // Grey stays grey: each row of the matrices sums to one.
    const auto grey = linearOf(sf::Color(128, 128, 128));
    for (const auto& vision : Visions) {
        SCOPED_TRACE(vision.name);
        EXPECT_NEAR(luminance(seenWith(*vision.matrix, grey)), luminance(grey), 1e-3);
    }
    EXPECT_EQ(over(sf::Color(0, 0, 0, 175), sf::Color::White), sf::Color(80, 80, 80));
}

TEST_F(HudColourVision, TheCalendarZoneAndCashTextsAreReadableForEveryVision)
{
    hud.setZoneText("Golden Dragon");
    hud.setBalance(3.0F);
    const std::pair<const char*, const sf::Text*> texts[] = {{"zone", hud.getZoneText()},
                                                             {"cash", hud.getCashText()},
                                                             {"date", hud.getDateText()},
                                                             {"time", hud.getTimeText()}};
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        EXPECT_GE(worstContrast(text->getFillColor()), Threshold);
    }
}

TEST_F(HudColourVision, HealthIsReadableOrCarriesAWordThatIs)
{
    for (const unsigned health : {100U, 70U, 69U, 40U, 39U, 0U}) {
        SCOPED_TRACE(health);
        hud.setHealth(health);
        if (worstContrast(hud.getHealthText()->getFillColor()) >= Threshold) {
            continue;
        }
        ASSERT_FALSE(hud.getHealthCue()->getString().isEmpty())
            << "the health colour alone is hard to read for some players, and nothing else says it";
        EXPECT_GE(worstContrast(hud.getHealthCue()->getFillColor()), Threshold);
    }
}

TEST_F(HudColourVision, RedHealthIsTheColourThatNeedsTheWord)
{
    // Guards the test above against passing for want of a failing colour.
    hud.setHealth(10);
    EXPECT_LT(worstContrast(hud.getHealthText()->getFillColor()), Threshold);
    hud.setHealth(80);
    EXPECT_GE(worstContrast(hud.getHealthText()->getFillColor()), Threshold);
}

} // namespace
