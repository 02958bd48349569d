// Texts scripts hand the game are kept to a size the game lays out at once:
// a longer one is cut at a character boundary, shown cut, and the cut is
// reported as a script error naming the function.

#include "scripting/ScriptArguments.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utf8.hpp"
#include "scripting/LuaApiTestSupport.hpp"
#include "support/LogCapture.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/OptionsWindow.hpp"

namespace {

TEST(ScriptArguments, ACutEndsAtTheLastWholeCharacterThatFits)
{
    struct Case {
        std::string text;
        std::size_t limit;
        std::size_t kept;
    };
    const Case cases[] = {
        {"", 4, 0},
        {"abcd", 4, 4},
        {"abcde", 4, 4},
        {"ab\xC3\xA9", 3, 2},             // é would be split
        {"ab\xC3\xA9", 4, 4},             // é fits exactly
        {"a\xE2\x82\xAC" "b", 2, 1},      // € split after its first byte
        {"a\xE2\x82\xAC" "b", 3, 1},      // € split after its second byte
        {"a\xE2\x82\xAC" "b", 4, 4},      // € whole
        {"\xF0\x9F\x8E\xB2xyz", 3, 0},    // a four-byte character, none of it fits
        {"\xF0\x9F\x8E\xB2xyz", 5, 5},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text + " limit " + std::to_string(each.limit));
        const std::size_t kept = dz::lua::cutLength(each.text, each.limit);
        EXPECT_EQ(kept, each.kept);
        EXPECT_TRUE(dz::isValidUtf8(each.text.substr(0, kept)));
    }
}

// The letters of the window's first option, without the indent and the
// line breaks it is shown with (the text has no spaces of its own).
std::string optionLetters(const std::shared_ptr<dz::OptionsWindow>& window)
{
    std::size_t letters = 0;
    for (const auto letter : window->getOptions().front()->getString()) {
        letters += letter != U' ' && letter != U'\n' ? 1 : 0;
    }
    return std::string(letters, 'x');
}

class ScriptTexts : public ::testing::Test {
protected:
    ScriptTexts()
        : world({}, [this](dz::ModalWindow& window) { shownInWindow = window.getMessage().getSize(); })
    {
        // A megabyte of euro signs after one letter: the cut at 64 KiB falls
        // inside a character.
        world.script("big = 'a' .. string.rep('\\u{20AC}', 350000)");
    }

    dz::test::LuaApiWorld world;
    std::size_t shownInWindow = 0;
};

TEST_F(ScriptTexts, EveryFunctionThatTakesATextToShowKeepsAtMost64KiB)
{
    struct Case {
        const char* function;
        const char* logger;
        std::string chunk;
        // The text the game kept, in bytes, and whether it is readable as
        // UTF-8 as it was kept (texts kept as SFML strings: only their length).
        std::function<std::string()> kept;
    };
    const std::vector<Case> cases = {
        {"DescriptionText:setText", "Lua", "scene:getDescriptionWindow():setText(big)",
         [this] { return world.scene->getDescriptionText().text(); }},
        {"MessagesWindow:pushMessage", "Lua", "w = scene:createModal(ModalType.Messages) w:pushMessage(big)",
         [this] { return world.global<dz::MessagesWindow>("w", dz::lua::MessagesWindowType)->getMessages().front(); }},
        {"ModalWindow:setText", "Lua", "w = scene:createModal(ModalType.Default) w:setText(big)",
         [this] {
             return std::string(world.global<dz::ModalWindow>("w", dz::lua::ModalWindowType)->getMessage().getSize(),
                                'x');
         }},
        {"OptionsWindow:addOption", "Lua", "w = scene:createModal(ModalType.Options) w:addOption(big)",
         [this] {
             return optionLetters(world.global<dz::OptionsWindow>("w", dz::lua::OptionsWindowType));
         }},
        {"OptionsWindow:addOption", "Lua", "w = scene:createModal(ModalType.Options) w:setText('Pick') w:addOption(big)",
         [this] {
             return optionLetters(world.global<dz::OptionsWindow>("w", dz::lua::OptionsWindowType));
         }},
        {"Utils.showModal", "Lua", "Utils.showModal(scene, big)",
         [this] { return std::string(shownInWindow, 'x'); }},
        {"Utils.showYesNo", "Lua", "Utils.showYesNo(scene, big)",
         [this] { return std::string(shownInWindow, 'x'); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.function);
        dz::test::LogCapture errors(each.logger);
        shownInWindow = 0;
        world.script(each.chunk);
        const std::string kept = each.kept();
        EXPECT_LE(kept.size(), dz::lua::TextLimit);
        EXPECT_GT(kept.size(), 20000u) << "the text is cut, not dropped";
        EXPECT_TRUE(dz::isValidUtf8(kept));
        const auto lines = errors.at("error");
        ASSERT_EQ(lines.size(), 1u) << errors.text();
        EXPECT_NE(lines[0].find(std::string("script error in ") + each.function), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("cut"), std::string::npos) << lines[0];
    }
}

TEST_F(ScriptTexts, TextsKeptAsWrittenAreCutToAWholeCharacter)
{
    dz::test::LogCapture errors("Lua");
    world.script("scene:getDescriptionWindow():setText(big)");
    world.script("w = scene:createModal(ModalType.Messages) w:pushMessage(big)");
    const std::string caption = world.scene->getDescriptionText().text();
    const std::string message = world.global<dz::MessagesWindow>("w", dz::lua::MessagesWindowType)->getMessages().front();
    for (const auto& kept : {caption, message}) {
        // One letter and then whole euro signs of three bytes, up to the limit.
        EXPECT_EQ(kept.size(), 1 + (dz::lua::TextLimit - 1) / 3 * 3);
        EXPECT_TRUE(dz::isValidUtf8(kept));
    }
    world.script("scene:getDescriptionWindow():setText('Short and sweet')");
    EXPECT_EQ(world.scene->getDescriptionText().text(), "Short and sweet");
    EXPECT_EQ(errors.at("error").size(), 2u) << "a text that fits is no error";
}

TEST_F(ScriptTexts, LogLinesFromScriptsAreCutToo)
{
    dz::test::LogCapture written("LuaScript");
    dz::test::LogCapture errors("Lua");
    world.script("Log.warn(big)");
    const auto lines = written.at("warning");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 1 + (dz::lua::TextLimit - 1) / 3 * 3);
    EXPECT_TRUE(dz::isValidUtf8(lines[0]));
    ASSERT_EQ(errors.at("error").size(), 1u);
    EXPECT_NE(errors.at("error")[0].find("script error in Log.warn"), std::string::npos);
}

} // namespace
