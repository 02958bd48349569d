/*
 * Follows a sound from being played to the caption on display, one stage per test. A position
 * becomes a side, a sound name with a side becomes a caption text, and a feed decides how long
 * that text is shown. The stages are tested separately with made-up data; the last test reads the
 * captions file of the game. The test of the locator sets a callback shared by the whole process
 * and clears it again.
 */
#include "audio/SoundCaptions.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioLocator.hpp"

namespace {

using dz::SoundSide;

TEST(SoundCaptions, TheSideIsWhereTheSourceIsSeenFromTheListener)
{
    struct Case {
        const char* what;
        sf::Vector2f source;
        SoundSide side;
    };
    const sf::Vector2f player{100.0F, 100.0F};
    // The larger distance decides between the two axes. The left source is 60 to the left and 10
    // down, so it counts as left; the tie is 50 to the left and 50 up, where the horizontal side
    // wins.
    const Case cases[] = {
        {"left", {40.0F, 110.0F}, SoundSide::Left},
        {"right", {300.0F, 90.0F}, SoundSide::Right},
        {"above (y grows downwards)", {95.0F, 20.0F}, SoundSide::Above},
        {"below", {120.0F, 400.0F}, SoundSide::Below},
        {"a tie goes left or right", {50.0F, 50.0F}, SoundSide::Left},
        {"on the player", {100.0F, 100.0F}, SoundSide::None},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(dz::sideOf(player, each.source), each.side);
    }
}

TEST(SoundCaptions, ACaptionNamesTheSoundAndItsSide)
{
    const auto captions = dz::SoundCaptions::parse(
        R"({"sounds/carhorn1.wav": "horn", "sounds/elephant.wav": "trumpeting"})");
    EXPECT_EQ(captions.captionFor("sounds/carhorn1.wav", SoundSide::Left), "[horn, left]");
    EXPECT_EQ(captions.captionFor("sounds/carhorn1.wav", SoundSide::Right), "[horn, right]");
    EXPECT_EQ(captions.captionFor("sounds/carhorn1.wav", SoundSide::Above), "[horn, above]");
    EXPECT_EQ(captions.captionFor("sounds/carhorn1.wav", SoundSide::Below), "[horn, below]");
    // Side None leaves out the comma and the side. A sound without an entry has no caption at all,
    // whatever its side, as the two checks below show.
    EXPECT_EQ(captions.captionFor("sounds/elephant.wav", SoundSide::None), "[trumpeting]");
    EXPECT_EQ(captions.captionFor("sounds/walking.wav", SoundSide::Left), std::nullopt);
    EXPECT_EQ(captions.captionFor("music/city.wav", SoundSide::None), std::nullopt);
}

TEST(SoundCaptions, AFileThatIsNotAnObjectOfTextsIsRefusedWithTheReason)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"{", "it is not JSON"},
        {"[\"horn\"]", "it must be an object of sound names and their captions"},
        {R"({"sounds/a.wav": 1})", "the caption of 'sounds/a.wav' must be a text that is not empty"},
        {R"({"sounds/a.wav": ""})", "the caption of 'sounds/a.wav' must be a text that is not empty"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        try {
            dz::SoundCaptions::parse(each.text);
            // Reached if nothing was thrown. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), each.reason);
        }
    }
}

TEST(SoundCaptions, CaptionsStayTwoSecondsStackInOrderAndARepeatIsRenewed)
{
    dz::CaptionFeed feed;
    // The feed is told the time with each call, so the test needs no waiting. A caption added at
    // 10.0 is shown before 12.0 and is gone at exactly 12.0.
    feed.add("[horn, left]", sf::seconds(10.0F));
    feed.add("[siren]", sf::seconds(11.0F));
    EXPECT_EQ(feed.shown(sf::seconds(11.5F)), (std::vector<std::string>{"[horn, left]", "[siren]"}));
    EXPECT_EQ(feed.shown(sf::seconds(12.0F)), (std::vector<std::string>{"[siren]"}));

    // The horn had run out at 12.0 and comes back as new. The siren, still due until 13.0, is
    // added again at 12.6: it moves behind the horn and now lasts until 14.6, while the horn ends
    // at 14.5.
    feed.add("[horn, left]", sf::seconds(12.5F));
    feed.add("[siren]", sf::seconds(12.6F));
    EXPECT_EQ(feed.shown(sf::seconds(12.7F)), (std::vector<std::string>{"[horn, left]", "[siren]"}))
        << "a repeated caption is shown once, at its newest place";
    EXPECT_EQ(feed.shown(sf::seconds(14.55F)), (std::vector<std::string>{"[siren]"}));
    EXPECT_TRUE(feed.shown(sf::seconds(14.6F)).empty());
}

TEST(SoundCaptions, PlayingASoundThroughTheLocatorTellsTheListenerAndTheMusicDoesNot)
{
    std::vector<std::pair<std::string, SoundSide>> heard;
    // The callback is shared by the process and holds a reference to the local vector. It must be
    // cleared before this test returns, or a later sound would write to a vector that no longer
    // exists.
    dz::AudioLocator::heard = [&heard](const std::string& name, SoundSide side) { heard.emplace_back(name, side); };
    dz::AudioLocator::playSound("sounds/carhorn1.wav", SoundSide::Below);
    dz::AudioLocator::playSound("sounds/siren.wav");
    dz::AudioLocator::music().play("music/city.wav");
    dz::AudioLocator::heard = nullptr;
    const std::vector<std::pair<std::string, SoundSide>> expected{
        {"sounds/carhorn1.wav", SoundSide::Below}, {"sounds/siren.wav", SoundSide::None}};
    EXPECT_EQ(heard, expected);
}

TEST(SoundCaptions, TheGamesCaptionsFileCaptionsTheHornsButNotFootstepsOrMenus)
{
    // The file the game ships, as the build put it in the resource folder.
    std::ifstream file(std::string(DZ_RESOURCE_DIR) + "/" + dz::SoundCaptions::FileName);
    ASSERT_TRUE(file.good());
    // The extra parentheses around the first iterator are needed: without them C++ reads the line
    // as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto captions = dz::SoundCaptions::parse(text);
    EXPECT_EQ(captions.captionFor("sounds/carhorn1.wav", SoundSide::Left), "[horn, left]");
    EXPECT_EQ(captions.captionFor("sounds/taxihorn.wav", SoundSide::Right), "[taxi horn, right]");
    // Frequent sounds such as these are left uncaptioned by having no entry in the file, which is
    // not an error.
    EXPECT_EQ(captions.captionFor("sounds/walking.wav", SoundSide::None), std::nullopt);
    EXPECT_EQ(captions.captionFor("sounds/selector.wav", SoundSide::None), std::nullopt);
}

} // namespace
