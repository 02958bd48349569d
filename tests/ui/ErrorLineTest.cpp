/*
 * Checks the line that shows script errors: how long it stays, how it rewords a message and how it
 * cuts one that is too wide. Time is passed in by the tests, so nothing waits on a real clock.
 */
#include "ui/ErrorLine.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/UiTestSupport.hpp"

namespace {

class ErrorLine : public ::testing::Test, public dz::test::UiFixture {};

TEST_F(ErrorLine, ShowsAScriptErrorInRedAlongTheBottomForAFewSeconds)
{
    dz::ErrorLine line(resources, texture);
    EXPECT_FALSE(line.isVisible());
    line.show("scene 'Hospital': callback 'onEnter':\nlua/Hospital.lua:12: attempt to call a nil value", sf::seconds(3.f));
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.text(), "lua/Hospital.lua:12: attempt to call a nil value (scene 'Hospital': callback 'onEnter')");
    // Takes the current time, not the time passed since the last call. The message was shown at 3
    // seconds, so it runs out at 3 plus ShownSeconds, and the two updates fall just before that
    // moment and right on it.
    line.update(sf::seconds(3.f + dz::ErrorLine::ShownSeconds - 0.1f));
    EXPECT_TRUE(line.isVisible());
    line.update(sf::seconds(3.f + dz::ErrorLine::ShownSeconds));
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(line.text(), "");
}

TEST_F(ErrorLine, TheScriptsPositionComesFirstWithFileNamesAsTheFolderKnowsThem)
{
    dz::ErrorLine line(resources, texture);
    const std::string folder = resources.getFolder().string();
    struct Case {
        std::string message;
        std::string shown;
    };
    // The part from the script's position onwards moves to the front and what came before it
    // follows in brackets, without its closing colon. Folder paths, even one shortened to a
    // leading "...", are cut down to start at "lua/". A message with no position keeps its order
    // and just has its line break turned into a space.
    const std::vector<Case> cases{
        {"could not load scene lua file '" + folder + "/lua/Zarvello.lua' because: scene 'Zarvello': the top level of its "
         "script: ...ources/lua/Zarvello.lua:73: ')' expected near <eof>",
            "lua/Zarvello.lua:73: ')' expected near <eof> (could not load scene lua file 'lua/Zarvello.lua' because: "
            "scene 'Zarvello': the top level of its script)"},
        {"error running lua function 'onEnter': " + folder + "/lua/Hospital.lua:5: attempt to call a nil value",
            "lua/Hospital.lua:5: attempt to call a nil value (error running lua function 'onEnter')"},
        {"lua/common.lua:2: boom", "lua/common.lua:2: boom"},
        {"no position\nat all", "no position at all"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(line.forAuthors(entry.message), entry.shown);
    }
}

TEST_F(ErrorLine, AMessageWiderThanTheWindowIsCutToFit)
{
    dz::ErrorLine line(resources, texture);
    const std::string longMessage(400, 'x');
    line.show(longMessage, sf::seconds(0.f));
    const auto text = line.text();
    ASSERT_GT(text.size(), 20u);
    EXPECT_LT(text.size(), longMessage.size());
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    ASSERT_EQ(line.getDrawables().size(), 2u);
    // The cast is unchecked, so it relies on the second drawable being the caption; the count is
    // asserted first to keep the index in range.
    const auto& caption = static_cast<const sf::Text&>(*line.getDrawables()[1]);
    const auto bounds = caption.getGlobalBounds();
    EXPECT_LE(bounds.left + bounds.width, static_cast<float>(texture.getSize().x));
    // Along the bottom edge.
    EXPECT_GT(bounds.top, static_cast<float>(texture.getSize().y) - 40.f);
}

} // namespace
