/*
 * Exercises the `player` object from Lua and compares the result with the real Player behind it. A
 * chunk changes health, balance, position, inventory or state, then the C++ side reads the same
 * player, and sometimes its change signals, to see that both views agree. The later tests turn to
 * ownership and errors: an item added to the inventory is kept alive by it, while objects for
 * placed items and players only watch theirs and report when it is gone.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"

namespace {

class PlayerBindings : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

TEST_F(PlayerBindings, HealthIsClampedAndOnlyWholeNumbersCount)
{
    std::vector<unsigned> signalled;
    world.player->healthChanged.connect([&signalled](unsigned health) { signalled.push_back(health); });
    struct Case {
        std::string argument;
        int health;
    };
    // 150 and -5 are clamped to the range 0 to 100. 70.0 and '64' count because they convert to
    // whole numbers; 2.5, 'many' and a missing argument do not, and give 0. `2^40 // 1` is the
    // float 1099511627776.0, a whole number too large for 32 bits: cut down to 32 bits it would
    // become 0, so the expected 100 shows that clamping comes first.
    const std::vector<Case> cases{
        {"42", 42},   {"150", 100},       {"-5", 0},       {"2.5", 0},          {"70.0", 70},
        {"'64'", 64}, {"2^40 // 1", 100}, {"-(2^40 // 1)", 0}, {"'many'", 0}, {"", 0},
    };
    for (const auto& [argument, health] : cases) {
        SCOPED_TRACE(argument);
        // Starting from 50, which no case expects, makes each case a real change. The list is
        // cleared afterwards so that only the signal caused by the script is compared.
        world.player->setHealth(50);
        signalled.clear();
        world.script(fmt::format("player:setHealth({})", argument));
        EXPECT_EQ(world.player->getHealth(), health);
        EXPECT_EQ(signalled, std::vector<unsigned>{static_cast<unsigned>(health)});
        world.script(fmt::format("expect(player:getHealth(), {}, 'health')", health));
    }
}

TEST_F(PlayerBindings, BalanceAndPositionAreNumbers)
{
    std::vector<float> signalled;
    world.player->balanceChanged.connect([&signalled](float balance) { signalled.push_back(balance); });
    // 40 + 12.5 = 52.5 has an exact float value, so the comparison with `==` inside Lua holds
    // despite the conversion to float and back.
    world.script(R"(
        expect(player:getBalance(), 40, "starting cash")
        player:setBalance(player:getBalance() + 12.5)
        expect(player:getBalance(), 52.5, "cash after a win")
        player:setPosition(96, 120.5)
        local x, y = player:getPosition()
        expect(x, 96, "x")
        expect(y, 120.5, "y"))");
    EXPECT_FLOAT_EQ(world.player->getBalance(), 52.5f);
    EXPECT_EQ(signalled, std::vector<float>{52.5f});
    EXPECT_EQ(world.player->getPosition(), sf::Vector2f(96.f, 120.5f));

    // Anything that is not a number counts as 0.
    world.script("player:setBalance('lots') player:setPosition(nil, {})");
    EXPECT_FLOAT_EQ(world.player->getBalance(), 0.f);
    EXPECT_EQ(world.player->getPosition(), sf::Vector2f(0.f, 0.f));
}

TEST_F(PlayerBindings, AFactoryItemIsInTheInventoryRightAfterAddItem)
{
    // The two apples share a type but are separate objects. `hasItem` tells them apart, while
    // `hasItemByName` goes by the type id "apple" and not by the display name "Apple".
    world.script(R"(
        local apple = ItemFactory.createItem("apple")
        local other = ItemFactory.createItem("apple")
        expect(player:hasItem(apple), false, "before adding")
        player:addItem(apple)
        expect(player:hasItem(apple), true, "after adding")
        expect(player:hasItem(other), false, "another apple")
        expect(player:hasItemByName("apple"), true, "by type id")
        expect(player:hasItemByName("Apple"), false, "by display name")
        held = apple)");
    // Comparing the shared pointers shows that the inventory has the very object the script made,
    // not a copy.
    const auto apple = world.global<dz::Item>("held", dz::lua::ItemType);
    ASSERT_EQ(world.player->getInventory().size(), 1u);
    EXPECT_EQ(world.player->getInventory()[0], apple);

    // The locals of the first chunk are gone by now; the global `held` is what carries the apple
    // over.
    world.script(R"(
        player:addItem(ItemFactory.createItem("key"))
        player:removeItem(held)
        expect(player:hasItem(held), false, "after removing")
        expect(player:hasItemByName("key"), true, "the key stays")
        player:removeItemByName("key")
        expect(player:hasItemByName("key"), false, "key removed by name"))");
    EXPECT_TRUE(world.player->getInventory().empty());
}

TEST_F(PlayerBindings, ItemsTheScriptDropsLiveOnInTheInventory)
{
    // No variable keeps the key, so the collection removes the script's object and the inventory's
    // share alone keeps the item alive.
    world.script(R"(player:addItem(ItemFactory.createItem("key")))");
    world.collectGarbage();
    ASSERT_EQ(world.player->getInventory().size(), 1u);
    EXPECT_EQ(world.player->getInventory()[0]->getDescription().name, "Key");
}

TEST_F(PlayerBindings, APlacedItemIsSharedWhileTheSceneHasIt)
{
    auto placed = world.factory->createItem("apple");
    dz::pushPlacedItem(world.L, placed);
    lua_setglobal(world.L, "placed");
    world.script("player:addItem(placed)");
    ASSERT_EQ(world.player->getInventory().size(), 1u);
    EXPECT_EQ(world.player->getInventory()[0], placed);

    // Once neither the scene nor the player has it, the script's object is stale.
    world.player->removeItem(placed);
    // This was the last owner: the script's `placed` only watches the item, so each call below
    // finds it expired.
    placed.reset();
    for (const auto* call : {"player:addItem(placed)", "player:hasItem(placed)", "player:removeItem(placed)"}) {
        SCOPED_TRACE(call);
        const auto error = world.scriptError(call);
        EXPECT_NE(error.find("(Item no longer exists)"), std::string::npos) << error;
    }
    EXPECT_TRUE(world.player->getInventory().empty());
}

TEST_F(PlayerBindings, SetBaseStateChangesTheAnimation)
{
    // The world's player has the states down, left, up and right. An unknown name raises an error
    // and leaves the current state alone.
    world.script("player:setBaseState('left')");
    EXPECT_EQ(world.player->getBaseState(), "left");
    const auto error = world.scriptError("player:setBaseState('sideways')");
    EXPECT_NE(error.find("object '@player' does not contain state 'sideways"), std::string::npos) << error;
    EXPECT_EQ(world.player->getBaseState(), "left");
}

TEST_F(PlayerBindings, WrongArgumentsNameTheExpectedType)
{
    struct Case {
        std::string chunk;
        std::string message;
    };
    // In a call with a colon the player itself is not counted, so the item is argument #1. The
    // last two rows use a dot and pass a wrong or missing player, which is checked in the same
    // way.
    const std::vector<Case> cases{
        {"player:addItem(5)", "bad argument #1 to 'addItem' (Item expected, got number)"},
        {"player:hasItem(player)", "bad argument #1 to 'hasItem' (Item expected, got Player)"},
        {"player:hasItemByName({})", "bad argument #1 to 'hasItemByName' (string expected, got table)"},
        {"player:removeItemByName(nil)", "bad argument #1 to 'removeItemByName' (string expected, got nil)"},
        {"player:setBaseState(true)", "bad argument #1 to 'setBaseState' (string expected, got boolean)"},
        {"player.getHealth(ItemFactory.createItem('key'))", "(Player expected, got Item)"},
        {"player.getHealth()", "(Player expected, got no value)"},
    };
    for (const auto& [chunk, message] : cases) {
        SCOPED_TRACE(chunk);
        const auto error = world.scriptError(chunk);
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(PlayerBindings, NoPlayerIsNilAndAGonePlayerIsAnError)
{
    dz::pushPlayer(world.L, nullptr);
    EXPECT_TRUE(lua_isnil(world.L, -1));
    lua_settop(world.L, 0);

    // Two pushes make two Lua objects for one player: a change through either is seen through the
    // other, but `rawequal` does not match them.
    auto other = std::make_shared<dz::Player>(world.playerInfo, dz::ItemInstanceInfo{});
    dz::pushPlayer(world.L, other);
    lua_setglobal(world.L, "other");
    dz::pushPlayer(world.L, other);
    lua_setglobal(world.L, "same");
    world.script(R"(
        other:setHealth(10)
        expect(same:getHealth(), 10, "a second object for the same player")
        expect(rawequal(other, same), false, "a new object per call"))");
    // Neither script object owns the player, so dropping this pointer ends it.
    other.reset();
    const auto error = world.scriptError("other:getHealth()");
    EXPECT_NE(error.find("(Player no longer exists)"), std::string::npos) << error;
}

} // namespace
