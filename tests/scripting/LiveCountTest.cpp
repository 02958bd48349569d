// Scripts that make items or windows without end meet a cap: the game keeps
// going with what it holds, and the script is told once.

#include "scripting/LiveCount.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "support/LogCapture.hpp"
#include "world/SceneItems.hpp"

namespace {

// The count follows lifetimes, not calls: a tracked object counts once however many shares it has,
// and stops counting when the last one goes. With a cap of 2, first and copy make one and second
// makes two, so the next request is refused.
TEST(LiveCount, CountsWhatIsAliveAndRefusesPastTheCap)
{
    dz::lua::Interpreter interpreter;
    dz::lua::LiveCount count(2);
    auto first = count.track(std::make_shared<int>(1));
    auto copy = first;
    ASSERT_TRUE(count.roomFor(interpreter.state()));
    auto second = count.track(std::make_shared<int>(2));
    EXPECT_EQ(count.alive(), 2u);
    EXPECT_FALSE(count.roomFor(interpreter.state()));
    EXPECT_TRUE(count.firstRefusal());
    EXPECT_FALSE(count.firstRefusal()) << "a script that goes on asking is told once";
    first.reset();
    EXPECT_EQ(count.alive(), 2u) << "a share is still alive";
    copy.reset();
    EXPECT_EQ(count.alive(), 1u);
    EXPECT_EQ(*second, 2);
    // Giving room again also rearms the notice. The third object brings the count back to 2, and
    // the refusal after it is reported as a first one.
    EXPECT_TRUE(count.roomFor(interpreter.state()));
    auto third = count.track(std::make_shared<int>(3));
    EXPECT_FALSE(count.roomFor(interpreter.state()));
    EXPECT_TRUE(count.firstRefusal()) << "a new refusal after room was given is told again";
}

class ScriptLimits : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

TEST_F(ScriptLimits, AScriptAddingItemsWithoutEndStopsAtTheCapAndTheGameGoesOn)
{
    // Two captures, because the two limits report in different places: refused creation in the Lua
    // log, refused adding in the scene's log.
    dz::test::LogCapture lua("Lua");
    dz::test::LogCapture scene("Scene");
    world.script(R"(
        made = 0
        for i = 1, 300000 do
            local item = ItemFactory.createItem("apple")
            if item then
                made = made + 1
                scene:addItem(item)
            end
        end)");
    // 280000 of the 300000 requests get nil, and the loop still runs to its end without an error
    // stopping the script.
    world.script("expect(made, 20000, 'items made')");
    EXPECT_EQ(world.scene->getItems().size(), dz::SceneItems::ScriptItemLimit);
    const auto refusals = lua.at("error");
    ASSERT_EQ(refusals.size(), 1u) << lua.text();
    EXPECT_NE(refusals[0].find("script error in ItemFactory.createItem: too many items"), std::string::npos)
        << refusals[0];

    // The same item added again and again fills the scene's list, not the machine.
    world.script(R"(
        scene:removeItem(scene:getItems()[1])
        local again = scene:getItems()[1]
        for i = 1, 300000 do
            scene:addItem(again)
        end)");
    // One item was removed, so the first add fits and the other 299999 are refused, with a single
    // message for all of them.
    EXPECT_EQ(world.scene->getItems().size(), dz::SceneItems::ScriptItemLimit);
    const auto full = scene.at("error");
    ASSERT_EQ(full.size(), 1u) << scene.text();
    EXPECT_NE(full[0].find("too many items"), std::string::npos) << full[0];

    // Items the scene lets go of make room again; the scene goes on updating.
    world.script(R"(
        for _, item in ipairs(scene:getItems()) do
            scene:removeItem(item)
        end)");
    // Removing the items from the scene drops only the scene's shares. The script's own references
    // count until Lua collects them, so the collection has to come before asking for a new item.
    world.collectGarbage();
    world.script("expect(ItemFactory.createItem('apple') ~= nil, true, 'an item once there is room')");
    world.scene->update();
}

TEST_F(ScriptLimits, ItemsAScriptDroppedDoNotCountAgainstTheCap)
{
    // 50000 is well over the 20000 that may live at once, and nothing here asks for a collection.
    // Each item is garbage after its round, so it must be freed along the way.
    world.script(R"(
        for i = 1, 50000 do
            local item = ItemFactory.createItem("apple")
            expect(item ~= nil, true, "item " .. i)
        end)");
}

TEST_F(ScriptLimits, AScriptOpeningWindowsWithoutEndGetsNilPastTheCap)
{
    dz::test::LogCapture lua("Lua");
    world.script(R"(
        windows = {}
        for i = 1, 10000 do
            windows[#windows + 1] = scene:createModal(ModalType.Messages)
        end)");
    // Storing nil leaves the table's length alone, so later rounds write to the same free slot and
    // the length equals the number of windows received.
    world.script("expect(#windows, 64, 'windows alive')");
    ASSERT_EQ(lua.at("error").size(), 1u) << lua.text();
    EXPECT_NE(lua.at("error")[0].find("script error in Scene:createModal: too many windows"), std::string::npos);
    world.script("windows = nil");
    world.script("expect(scene:createModal(ModalType.Default) ~= nil, true, 'a window once the others are gone')");
}

// Unlike the creation limits, which hand back nil, these raise an error that ends the script, so
// the text comes from scriptError().
TEST_F(ScriptLimits, MessagesAndOptionsStopPilingUpInOneWindow)
{
    const auto tooMany = world.scriptError(R"(
        local w = scene:createModal(ModalType.Messages)
        for i = 1, 300000 do w:pushMessage("page " .. i) end)");
    EXPECT_NE(tooMany.find("MessagesWindow:pushMessage: too many messages"), std::string::npos) << tooMany;
    const auto tooManyOptions = world.scriptError(R"(
        local w = scene:createModal(ModalType.Options)
        for i = 1, 300000 do w:addOption("option " .. i) end)");
    EXPECT_NE(tooManyOptions.find("OptionsWindow:addOption: too many options"), std::string::npos) << tooManyOptions;
    // Only 100 messages, but 100 * 60000 = 6000000 characters: the amount of text is limited
    // separately from the number of messages.
    const auto tooMuch = world.scriptError(R"(
        local w = scene:createModal(ModalType.Messages)
        for i = 1, 100 do w:pushMessage(string.rep("x", 60000)) end)");
    EXPECT_NE(tooMuch.find("MessagesWindow:pushMessage: too much text"), std::string::npos) << tooMuch;
    // The expectation inside is true by itself; reaching it shows that 100 options raise no error.
    world.script(R"(
        local w = scene:createModal(ModalType.Options)
        for i = 1, 100 do w:addOption("option " .. i) end
        expect(#"fits", 4, "a full list made without error"))");
}

} // namespace
