/*
 * Checks the status bar of the game screen: what it draws, what its setters write, how its texts
 * are coloured, sized and kept apart, and how the world's clock reaches the date and time. The
 * tests build a bar on an off-screen texture, call its setters and read strings, colours and
 * bounds back through its getters; one test reads rendered pixels instead. Canvas, settings and
 * the initial visibility are handed over at construction, so a test that varies the canvas or the
 * text size builds a new bar for each case.
 */
#include "ui/Hud.hpp"

#include <gtest/gtest.h>

#include "ui/GameWorld.hpp"
#include "ui/CanvasSizes.hpp"
#include "ui/UiTestSupport.hpp"

namespace {

// GoogleTest makes a new fixture object for every test, so a clock advanced in one test starts
// afresh in the next. The second base supplies the resources and the 1280 pixel wide texture that
// the expected positions are worked out from.
class Hud : public ::testing::Test, public dz::test::UiFixture {
protected:
    // Held by the fixture as well as handed to the bar, because the calendar test goes on using
    // the world after the bar is destroyed.
    std::shared_ptr<dz::GameWorld> world = std::make_shared<dz::GameWorld>(0);
};

TEST_F(Hud, BuildsTheBarAndItsTextsInDrawingOrder)
{
    const dz::Hud hud(resources, texture, world, true);
    EXPECT_EQ(hud.getBar().getPosition(), sf::Vector2f(5.0F, 2.0F));
    // The bar keeps 5 pixels free on both sides of the texture: 5 + 1270 + 5 = 1280.
    EXPECT_EQ(hud.getBar().getSize(), sf::Vector2f(1270.0F, 60.0F));
    EXPECT_EQ(hud.getBar().getFillColor(), sf::Color(0, 0, 0, 175));
    EXPECT_TRUE(hud.isVisible());

    // The bar has to come first, or it would be painted over its own texts. Raw addresses are
    // compared, so this checks that the getters hand out the very objects that are drawn, not
    // equal copies.
    const std::vector<const sf::Drawable*> expected{&hud.getBar(),       hud.getZoneText(), hud.getHealthText(),
                                                    hud.getCashText(),   hud.getDateText(), hud.getTimeText(),
                                                    hud.getHealthCue()};
    std::vector<const sf::Drawable*> drawn;
    for (const auto& drawable : hud.getDrawables()) {
        drawn.push_back(drawable.get());
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(hud.getZoneText()->getCharacterSize(), 30U);
    EXPECT_EQ(hud.getCashText()->getPosition(), sf::Vector2f(10.0F, 30.0F));

    // The last constructor argument is the initial visibility; with the fonts present it is taken
    // as given.
    EXPECT_FALSE(dz::Hud(resources, texture, world, false).isVisible());
}

TEST_F(Hud, HealthTakesTrafficLightColours)
{
    dz::Hud hud(resources, texture, world, true);
    struct Case {
        unsigned health;
        sf::Color colour;
    };
    // Each colour is tested at both ends of its range, so a threshold moved by one point fails:
    // red runs up to 39, yellow from 40 to 69, green from 70.
    const Case cases[] = {
        {0, sf::Color::Red},     {39, sf::Color::Red},      {40, sf::Color::Yellow},
        {69, sf::Color::Yellow}, {70, sf::Color::Green},    {100, sf::Color::Green},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.health);
        hud.setHealth(each.health);
        EXPECT_EQ(hud.getHealthText()->getFillColor(), each.colour);
        EXPECT_EQ(hud.getHealthText()->getString().toAnsiString(), "Health: " + std::to_string(each.health));
    }
}

TEST_F(Hud, CashShowsDollarsAndCents)
{
    dz::Hud hud(resources, texture, world, true);
    struct Case {
        float balance;
        const char* text;
    };
    // Cents are rounded and always take two digits: 1234.567 becomes 1234.57 and 12.5 becomes
    // 12.50. Thousands get no separator.
    const Case cases[] = {
        {3.0F, "Cash  : $3.00"},
        {1234.567F, "Cash  : $1234.57"},
        {12.5F, "Cash  : $12.50"},
        {0.0F, "Cash  : $0.00"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        hud.setBalance(each.balance);
        EXPECT_EQ(hud.getCashText()->getString().toAnsiString(), each.text);
    }
}

TEST_F(Hud, ZoneNameIsCentredAndAnEmptyNameStaysInPlace)
{
    dz::Hud hud(resources, texture, world, true);
    hud.setZoneText("Golden Dragon");
    const auto* zone = hud.getZoneText();
    // Measured from the laid-out text, because the width depends on the font and cannot be written
    // down as a constant.
    const float width = zone->getGlobalBounds().width;
    // Guards the next check: an empty or unmeasured text would have a width near zero and would
    // pass the centring sum without proving anything.
    EXPECT_GT(width, 100.0F);
    EXPECT_FLOAT_EQ(zone->getPosition().x, 640.0F - width / 2.0F);
    EXPECT_FLOAT_EQ(zone->getPosition().y, 2.0F);

    // An empty name clears the string but leaves the position of the former name, so x is still
    // worked out from the old width, not from zero.
    hud.setZoneText("");
    EXPECT_TRUE(zone->getString().isEmpty());
    EXPECT_FLOAT_EQ(zone->getPosition().x, 640.0F - width / 2.0F);
    EXPECT_FLOAT_EQ(zone->getPosition().y, 2.0F);

    // An odd width is halved in whole pixels.
    sf::RenderTexture narrow;
    ASSERT_TRUE(narrow.create(301, 100));
    dz::Hud small(resources, narrow, world, true);
    small.setZoneText("Bar");
    // 301 / 2 is 150 in whole pixels; halving as a float would give 150.5 and put the name half a
    // pixel further right.
    EXPECT_FLOAT_EQ(small.getZoneText()->getPosition().x, 150.0F - small.getZoneText()->getGlobalBounds().width / 2.0F);
}

TEST_F(Hud, TextsShrinkOnCanvasesNarrowerThan1024PixelsToNoLessThanSixtyPercent)
{
    struct Case {
        unsigned width;
        unsigned zone;
        unsigned status;
        unsigned calendar;
    };
    // The factor is width / 1024, held between 0.6 and 1, and the product is rounded. At 800 it is
    // 0.78125, which makes 30, 25 and 16 into 23.4, 19.5 and 12.5, so 23, 20 and 13. At 480 the
    // quotient 0.47 is raised to 0.6, giving 18, 15 and 9.6, so 10; 301 gives the same sizes.
    const Case cases[] = {
        {1280, 30, 25, 16}, {1024, 30, 25, 16}, {800, 23, 20, 13}, {480, 18, 15, 10}, {301, 18, 15, 10},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(each.width, 100));
        const dz::Hud hud(resources, canvas, world, true);
        EXPECT_EQ(hud.getZoneText()->getCharacterSize(), each.zone);
        EXPECT_EQ(hud.getHealthText()->getCharacterSize(), each.status);
        EXPECT_EQ(hud.getCashText()->getCharacterSize(), each.status);
        EXPECT_EQ(hud.getDateText()->getCharacterSize(), each.calendar);
        EXPECT_EQ(hud.getTimeText()->getCharacterSize(), each.calendar);
        EXPECT_EQ(hud.getCashText()->getPosition(), sf::Vector2f(10.0F, 30.0F)) << "the texts keep their places";
    }
}

TEST_F(Hud, AZoneNameMovesAsideFromItsNeighboursOrIsCutShort)
{
    const std::string name = "Central Ave / Zarvello Ave";
    for (const unsigned width : {1024U, 480U}) {
        SCOPED_TRACE(width);
        sf::RenderTexture canvas;
        ASSERT_TRUE(canvas.create(width, 100));
        dz::Hud hud(resources, canvas, world, true);
        // The name is set before the cash grows on purpose: the bar must lay the name out again
        // when a neighbour changes, not only when the name itself does.
        hud.setZoneText(name);
        hud.setHealth(100);
        // A long amount widens the cash text, which bounds the zone name on its left.
        hud.setBalance(123456.78F);
        const auto zone = hud.getZoneText()->getGlobalBounds();
        const auto cash = hud.getCashText()->getGlobalBounds();
        const auto date = hud.getDateText()->getGlobalBounds();
        // The name keeps 12 pixels clear of the cash on its left and of the date on its right.
        EXPECT_GE(zone.left, cash.left + cash.width + 12.0F) << "kept clear after the cash changed";
        EXPECT_LE(zone.left + zone.width, date.left - 12.0F);
        // The full name stays available even when the text on screen has been cut.
        EXPECT_EQ(hud.getZoneName(), name);
        const auto shown = hud.getZoneText()->getString();
        if (width == 1024U) {
            // Centred it would touch the cash; a few pixels aside it fits whole.
            EXPECT_EQ(shown.toAnsiString(), name);
            // Further right than the centred place at 512, which shows that the name was moved and
            // not merely lucky to fit.
            EXPECT_GT(hud.getZoneText()->getPosition().x, 512.0F - zone.width / 2.0F);
        } else {
            // At 480 no shift makes enough room, so the end of the name gives way to one ellipsis
            // character and what remains must be an exact beginning of the name.
            EXPECT_LT(shown.getSize(), name.size());
            EXPECT_EQ(shown[shown.getSize() - 1], 0x2026U) << "the font has the ellipsis";
            EXPECT_EQ(shown.substring(0, shown.getSize() - 1).toAnsiString(), name.substr(0, shown.getSize() - 1));
        }
        // A short name is centred again.
        hud.setZoneText("Bar");
        const float barWidth = hud.getZoneText()->getGlobalBounds().width;
        // The short name must not inherit the shift or the cut of the long one. The division by
        // two is done in whole pixels before the cast.
        EXPECT_FLOAT_EQ(hud.getZoneText()->getPosition().x, static_cast<float>(width / 2) - barWidth / 2.0F);
    }
}

TEST_F(Hud, CalendarSitsAtTheRightEdgeAndFollowsTheClock)
{
    // Kept on the heap so that the bar can be destroyed in the middle of the test while the world
    // lives on.
    auto hud = std::make_unique<dz::Hud>(resources, texture, world, true);
    const auto* date = hud->getDateText();
    const auto* time = hud->getTimeText();
    EXPECT_EQ(date->getString().toAnsiString(), "Wed. Jan  1");
    EXPECT_EQ(time->getString().toAnsiString(), "7:50 AM");
    EXPECT_EQ(date->getCharacterSize(), 16U);
    EXPECT_EQ(date->getFillColor(), sf::Color(228, 254, 254, 255));
    EXPECT_EQ(time->getFillColor(), sf::Color(232, 252, 252, 255));

    const float dateWidth = date->getGlobalBounds().width;
    const float timeWidth = time->getGlobalBounds().width;
    // The date ends 20 pixels before the right edge of the 1280 pixel texture.
    const sf::Vector2f datePosition(1280.0F - (dateWidth + 20.0F), 2.5F);
    // The time is centred under the date: half the date's width to the right, then back by half
    // its own width.
    const sf::Vector2f timePosition(datePosition.x + dateWidth / 2.0F - timeWidth / 2.0F, 21.5F);
    EXPECT_EQ(date->getPosition(), datePosition);
    EXPECT_EQ(time->getPosition(), timePosition);

    // The clock's signal alone must bring the new time into the text; nothing is called on the bar
    // here.
    world->update(sf::milliseconds(5020));
    EXPECT_EQ(time->getString().toAnsiString(), "8:00 AM");
    EXPECT_EQ(time->getPosition(), timePosition) << "positions are not recomputed";

    // From here on the date and time pointers dangle, since the bar owned the texts they point to.
    hud.reset();
    EXPECT_EQ(world->timeChanged.num_slots(), 0U) << "a clock that outlives the HUD must not reach it";
    // Advances the clock once more with the bar gone, so a connection left behind would call into
    // freed memory.
    world->update(sf::milliseconds(10100));
}

TEST_F(Hud, DrawsOnlyWhileVisible)
{
    dz::Hud hud(resources, texture, world, true);
    // 80 lies in the green range, and green is the colour searched for below.
    hud.setHealth(80);
    const auto health = hud.getHealthText()->getGlobalBounds();

    // Clears to white first, so every picture shows only what this one draw call added.
    const auto render = [&] {
        texture.clear(sf::Color::White);
        hud.draw();
        texture.display();
        return texture.getTexture().copyToImage();
    };
    // Alpha 175 leaves 80 / 255 of the white behind: 255 * (1 - 175 / 255) = 80 in each channel.
    auto image = render();
    // The translucent black bar over white, away from every text.
    EXPECT_EQ(image.getPixel(300, 55), sf::Color(80, 80, 80));
    bool green = false;
    // Smoothed glyph edges mix with the bar, so one pure green pixel within the text's bounds is
    // enough; both loops stop as soon as it is found.
    for (auto x = static_cast<unsigned>(health.left); x < health.left + health.width && !green; ++x) {
        for (auto y = static_cast<unsigned>(health.top); y < health.top + health.height && !green; ++y) {
            green = image.getPixel(x, y) == sf::Color::Green;
        }
    }
    EXPECT_TRUE(green) << "the health text is drawn over the bar";

    hud.setVisible(false);
    image = render();
    EXPECT_EQ(image.getPixel(300, 55), sf::Color::White);
}

// Builds its own fixture because the shared one loads fonts. Without them there are no texts, the
// getters return null, and the setters must cope with that instead of using the missing texts.
TEST(HudWithoutFont, IsOnlyTheBar)
{
    dz::test::UiFixture noFonts(false);
    auto world = std::make_shared<dz::GameWorld>(0);
    dz::Hud hud(noFonts.resources, noFonts.texture, world, false);
    EXPECT_EQ(hud.getDrawables().size(), 1U);
    EXPECT_EQ(hud.getZoneText(), nullptr);
    EXPECT_EQ(hud.getDateText(), nullptr);
    // The constructor was given false, yet the bar reports visible: without fonts the argument is
    // not applied.
    EXPECT_TRUE(hud.isVisible()) << "the visible flag keeps the screen's default";
    hud.setZoneText("City");
    hud.setHealth(10);
    hud.setBalance(1.0F);
    // With no date or time text to refresh, the bar must not listen to the clock at all.
    EXPECT_EQ(world->timeChanged.num_slots(), 0U);
}

} // namespace

namespace {

TEST_F(Hud, LowHealthAlsoSaysSoInWordsBesideTheNumber)
{
    dz::Hud hud(resources, texture, world, true);
    struct Case {
        unsigned health;
        const char* cue;
    };
    // The words appear over the same range as the red colour, below 40. The last case drops from
    // 100 to 12 on the same bar, so the cue must come back after it has been cleared.
    const Case cases[] = {{0, "! LOW"}, {39, "! LOW"}, {40, ""}, {69, ""}, {100, ""}, {12, "! LOW"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.health);
        hud.setHealth(each.health);
        EXPECT_EQ(hud.getHealthCue()->getString().toAnsiString(), each.cue);
        // Position and colour are compared only while the cue has words; an empty text has no
        // extent to compare.
        if (!std::string(each.cue).empty()) {
            const auto health = hud.getHealthText()->getGlobalBounds();
            const auto cue = hud.getHealthCue()->getGlobalBounds();
            EXPECT_GT(cue.left, health.left + health.width) << "the cue stands beside the number, not on it";
            EXPECT_NE(hud.getHealthCue()->getFillColor(), hud.getHealthText()->getFillColor())
                << "the cue must not rely on the same colour";
        }
    }
}

TEST_F(Hud, EveryTextStaysInTheBarAndClearOfTheOthersAtEveryTextSizeAndCanvas)
{
    for (const auto percent : dz::test::PlayerTextSizes) {
        // Set before the bar is built, because the resources reach it through its constructor.
        resources.settings = dz::test::textSizeSettings(percent);
        for (const auto size : dz::test::PlayerCanvasSizes) {
            SCOPED_TRACE(fmt::format("{}% on {}", percent, dz::test::sizeName(size)));
            sf::RenderTexture canvas;
            ASSERT_TRUE(canvas.create(size.x, size.y));
            dz::Hud hud(resources, canvas, world, true);
            // Low health brings out the cue, so that all six texts are present at once; the long
            // amount and name below crowd the bar further.
            hud.setHealth(5);
            hud.setBalance(123456.78F);
            hud.setZoneText("Central Ave / Zarvello Ave");
            const auto bar = hud.getBar().getGlobalBounds();
            const sf::Text* texts[] = {hud.getZoneText(), hud.getHealthText(), hud.getHealthCue(),
                                       hud.getCashText(), hud.getDateText(),   hud.getTimeText()};
            for (const auto* text : texts) {
                EXPECT_TRUE(dz::test::isInside(text->getGlobalBounds(), bar)) << text->getString().toAnsiString();
            }
            for (const auto* one : texts) {
                for (const auto* other : texts) {
                    // Skips a text against itself, which would always overlap. Bounds that merely
                    // touch along an edge do not count as intersecting in SFML.
                    if (one != other) {
                        EXPECT_FALSE(one->getGlobalBounds().intersects(other->getGlobalBounds()))
                            << one->getString().toAnsiString() << " covers " << other->getString().toAnsiString();
                    }
                }
            }
        }
    }
}

TEST_F(Hud, TheTextSizeScalesTheTextsAndTheBar)
{
    struct Case {
        unsigned percent;
        unsigned zone;
        unsigned status;
        float barHeight;
    };
    // Sizes are scaled and rounded: 30 * 1.25 = 37.5 gives 38, 25 * 1.25 = 31.25 gives 31, and 25
    // * 1.5 = 37.5 gives 38. The bar's height grows by the same factor, 60 * 1.25 = 75.
    const Case cases[] = {{100, 30, 25, 60.0F}, {125, 38, 31, 75.0F}, {150, 45, 38, 90.0F}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.percent);
        resources.settings = dz::test::textSizeSettings(each.percent);
        const dz::Hud hud(resources, texture, world, true);
        EXPECT_EQ(hud.getZoneText()->getCharacterSize(), each.zone);
        EXPECT_EQ(hud.getHealthText()->getCharacterSize(), each.status);
        EXPECT_EQ(hud.getCashText()->getCharacterSize(), each.status);
        EXPECT_FLOAT_EQ(hud.getBar().getSize().y, each.barHeight);
    }
}

} // namespace
