/*
 * Checks what scripts can do with items: create them, read their properties, choose their
 * animation states and hold on to them. Items a test needs in both languages are kept in a Lua
 * global, which world.global() fetches as a shared pointer, so effects of a script can be seen
 * from C++. The last tests cover lifetime and wrong arguments: an item made by a script lives as
 * long as Lua refers to it, while a placed one belongs to the C++ side and may vanish first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.hpp"
#include "scripting/LuaApiTestSupport.hpp"

namespace {

class ItemBindings : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

TEST_F(ItemBindings, AnItemTellsWhatItIs)
{
    world.script(R"(
        local apple = ItemFactory.createItem("apple")
        expect(apple:id(), "apple", "id")
        expect(apple:name(), "Apple", "name")
        expect(apple:description(), "Crunchy and red", "description")
        expect(apple:obtainable(), true, "obtainable")
        local key = ItemFactory.createItem("key")
        expect(key:obtainable(), false, "a key is not obtainable by default")
        expect(key:description(), "Opens a door", "key description"))");
}

TEST_F(ItemBindings, ObtainableFollowsTheTruthOfTheValue)
{
    world.script("item = ItemFactory.createItem('key')");
    const auto item = world.global<dz::Item>("item", dz::lua::ItemType);
    ASSERT_NE(item, nullptr);
    struct Case {
        std::string value;
        bool obtainable;
    };
    // In Lua just nil and false count as false, so 0 and the empty string are true. The last case
    // calls setObtainable() with no argument, which must act like nil.
    for (const auto& [value, obtainable] : {Case{"true", true}, Case{"false", false}, Case{"0", true},
                                            Case{"nil", false}, Case{"''", true}, Case{"", false}}) {
        SCOPED_TRACE(value);
        // Starts from the opposite value, so a call that changes nothing would fail.
        item->setObtainable(!obtainable);
        world.script("item:setObtainable(" + value + ")");
        EXPECT_EQ(item->isObtainable(), obtainable);
    }
}

TEST_F(ItemBindings, ScriptsChooseTheStatesAnItemPlays)
{
    dz::ManualTime time;
    world.script("apple = ItemFactory.createItem('apple')");
    const auto apple = world.global<dz::Item>("apple", dz::lua::ItemType);
    ASSERT_NE(apple, nullptr);
    // Moves the clock by 50 ms, updates the apple once and gives the state it then plays.
    const auto tick = [&time, &apple] {
        time.advance(sf::milliseconds(50));
        apple->update();
        return apple->getCurrentState();
    };

    // A new base state shows at once, without a tick.
    world.script("apple:setBaseState('shine')");
    EXPECT_EQ(apple->getBaseState(), "shine");
    EXPECT_EQ(apple->getCurrentState(), "shine");

    // A queued state takes over at the next tick, plays for that one tick here and then gives way
    // to the base state.
    world.script("apple:queueState('spin')");
    EXPECT_EQ(tick(), "spin");
    EXPECT_EQ(tick(), "shine");

    // Had "idle" stayed in the queue, it would have followed "spin" in place of "shine".
    world.script("apple:queueState('idle') apple:interruptState('spin')");
    EXPECT_EQ(tick(), "spin");
    EXPECT_EQ(tick(), "shine"); // the interruption dropped the queued state
    EXPECT_EQ(apple->getBaseState(), "shine");
}

TEST_F(ItemBindings, AStateTheItemDoesNotHaveIsAScriptError)
{
    dz::ManualTime time;
    world.script("apple = ItemFactory.createItem('apple')");
    const auto apple = world.global<dz::Item>("apple", dz::lua::ItemType);
    ASSERT_NE(apple, nullptr);
    for (const auto* call : {"apple:setBaseState('rotten')", "apple:queueState('rotten')",
                             "apple:interruptState('rotten')"}) {
        SCOPED_TRACE(call);
        const auto error = world.scriptError(call);
        EXPECT_NE(error.find("object 'apple' does not contain state 'rotten"), std::string::npos) << error;
    }
    // Nothing was left for the animation to trip over later.
    time.advance(sf::milliseconds(50));
    EXPECT_NO_THROW(apple->update());
    EXPECT_EQ(apple->getCurrentState(), "idle");
}

TEST_F(ItemBindings, AnUnknownItemTypeIsAScriptError)
{
    const auto error = world.scriptError("ItemFactory.createItem('unicorn')");
    // The message holds the full path inside the temp folder, so the expected text is built
    // through the same resource manager.
    const auto file = world.window.resources.getFilename("items/unicorn.json");
    EXPECT_NE(error.find("json file '" + file + "' not found"), std::string::npos) << error;

    const auto wrong = world.scriptError("ItemFactory.createItem({})");
    EXPECT_NE(wrong.find("bad argument #1 to 'createItem' (string expected, got table)"), std::string::npos) << wrong;
}

TEST_F(ItemBindings, AScriptItemIsFreedWithItsLastReference)
{
    world.script("kept = ItemFactory.createItem('key')");
    // The shared pointer from global() is a temporary that is gone after this line, so from here
    // on just Lua keeps the item alive.
    std::weak_ptr<dz::Item> watch = world.global<dz::Item>("kept", dz::lua::ItemType);
    // Collecting while "kept" still refers to the item shows that the reference protects it. A
    // second collection is needed after the nil, because Lua frees objects when it collects, not
    // when a variable is cleared.
    world.collectGarbage();
    EXPECT_FALSE(watch.expired());
    world.script("kept = nil");
    world.collectGarbage();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ItemBindings, APlacedItemReadsAsGoneOnceTheSceneDropsIt)
{
    auto placed = world.factory->createItem("apple");
    dz::pushPlacedItem(world.L, placed);
    lua_setglobal(world.L, "placed");
    world.script("expect(placed:name(), 'Apple', 'a placed item')");

    // The script's object does not keep the item alive.
    std::weak_ptr<dz::Item> watch = placed;
    // This was the last owner, so the item dies here although the global "placed" still exists.
    placed.reset();
    EXPECT_TRUE(watch.expired());
    for (const auto* call : {"placed:name()", "placed:setBaseState('spin')", "placed:setObtainable(true)"}) {
        SCOPED_TRACE(call);
        const auto error = world.scriptError(call);
        EXPECT_NE(error.find("(Item no longer exists)"), std::string::npos) << error;
    }
}

TEST_F(ItemBindings, ItemMethodsNeedAnItem)
{
    // Takes the method off a real item and calls it on something else: an object of another bound
    // type, then a plain number.
    for (const auto* chunk : {"local name = ItemFactory.createItem('key').name; name(player)",
                              "local name = ItemFactory.createItem('key').name; name(42)"}) {
        SCOPED_TRACE(chunk);
        const auto error = world.scriptError(chunk);
        EXPECT_NE(error.find("(Item expected, got "), std::string::npos) << error;
    }
    const auto error = world.scriptError("ItemFactory.createItem('key'):queueState({})");
    EXPECT_NE(error.find("bad argument #1 to 'queueState' (string expected, got table)"), std::string::npos) << error;
}

} // namespace
