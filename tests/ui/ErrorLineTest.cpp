/*
 * Checks the line that shows script errors at the bottom of the canvas: how a message is
 * rearranged, how long it stays and how it is cut to the width. forAuthors does the rearranging
 * and can be tested without showing anything. show takes a message and the current time, and
 * update takes a later time on the same clock to decide when the line goes away.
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
    // The script position moves to the front and what came before it follows in brackets, without
    // its closing colon or the line break.
    line.show("scene 'Hospital': callback 'onEnter':\nlua/Hospital.lua:12: attempt to call a nil value", sf::seconds(3.f));
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.text(), "lua/Hospital.lua:12: attempt to call a nil value (scene 'Hospital': callback 'onEnter')");
    // Times are absolute, not steps: shown at 3 seconds, the line is still there 0.1 seconds
    // before 3 + ShownSeconds and gone exactly at that moment, with its text emptied.
    line.update(sf::seconds(3.f + dz::ErrorLine::ShownSeconds - 0.1f));
    EXPECT_TRUE(line.isVisible());
    line.update(sf::seconds(3.f + dz::ErrorLine::ShownSeconds));
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(line.text(), "");
}

TEST_F(ErrorLine, TheScriptsPositionComesFirstWithFileNamesAsTheFolderKnowsThem)
{
    dz::ErrorLine line(resources, texture);
    // The messages are built with the real resource folder, since that prefix is what has to be
    // stripped to leave paths starting at lua/.
    const std::string folder = resources.getFolder().string();
    struct Case {
        std::string message;
        std::string shown;
    };
    // The first case has both a full path in quotes and one that Lua has shortened to "..."; both
    // must end up as lua/Zarvello.lua. A message that already starts with its position gets no
    // brackets, and one without a position only has its line break turned into a space.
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

// Messages a script can make as long as it likes, which once took the game
// down with them, come out whole and in order.
TEST_F(ErrorLine, LongMessagesAndPathsAreReadWithoutRecursion)
{
    dz::ErrorLine line(resources, texture);
    const std::string longName(100000, 'a');
    struct Case {
        const char* what;
        std::string message;
        std::string shown;
    };
    // Each input strains a different part of the parsing: a long name, a long tail, a long word in
    // front, and runs of dots that may or may not begin a shortened path. In the last case the
    // position is still found, but the overlong start is kept in the brackets.
    const std::vector<Case> cases{
        {"an error whose message is a long name", "lua/" + longName, "lua/" + longName},
        {"a long message after a position", "callback 'onEnter': lua/Hospital.lua:5: " + longName,
            "lua/Hospital.lua:5: " + longName + " (callback 'onEnter')"},
        {"a long word before a position", longName + " lua/x.lua:2: boom", "lua/x.lua:2: boom (" + longName + ")"},
        {"dots without a path", std::string(30000, '.') + " end", std::string(30000, '.') + " end"},
        {"a shortened path among dots", "...../lua/..x/lua/a.lua:1: boom", "lua/a.lua:1: boom"},
        {"a shortened path longer than any real one", "..." + longName + "/lua/a.lua:1: boom",
            "lua/a.lua:1: boom (..." + longName + "/)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(line.forAuthors(entry.message), entry.shown);
    }
    // Only the first eight characters are compared, because show also cuts the line to the canvas
    // width.
    line.show("lua/" + longName, sf::seconds(0.f));
    EXPECT_EQ(line.text().substr(0, 8), "lua/aaaa");
}

TEST_F(ErrorLine, AMessageWiderThanTheWindowIsCutToFit)
{
    dz::ErrorLine line(resources, texture);
    const std::string longMessage(400, 'x');
    line.show(longMessage, sf::seconds(0.f));
    const auto text = line.text();
    // Stops the test on a very short text, for which size() - 3 could wrap round and make substr
    // throw.
    ASSERT_GT(text.size(), 20u);
    EXPECT_LT(text.size(), longMessage.size());
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    ASSERT_EQ(line.getDrawables().size(), 2u);
    // The cast is unchecked, so it relies on the caption being the second of the two drawables.
    const auto& caption = static_cast<const sf::Text&>(*line.getDrawables()[1]);
    const auto bounds = caption.getGlobalBounds();
    EXPECT_LE(bounds.left + bounds.width, static_cast<float>(texture.getSize().x));
    // Along the bottom edge.
    EXPECT_GT(bounds.top, static_cast<float>(texture.getSize().y) - 40.f);
}

} // namespace
