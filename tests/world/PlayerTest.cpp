/*
 * Drives a dz::Player through its public calls and checks health, cash, inventory, walking steps
 * and animation states. The fixture gives it a sprite sheet with one row per state and a clock
 * that moves when a test calls time.advance. Actions and walking show their effect in a later
 * update(), so those tests keep to one order: make the request, advance the clock, update, then
 * look. Signals are observed by connecting lambdas that fill a local list or raise a counter.
 */
#include "world/Player.hpp"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "ui/InventoryWindow.hpp"
#include "support/Display.hpp"
#include "support/SpriteSheet.hpp"

namespace {

// Every state the game selects for the player, one row each.
nlohmann::json playerStates()
{
    auto states = nlohmann::json::array();
    int row = 0;
    const auto add = [&](const std::string& id, int frames) {
        // The row number grows with each call, so states lie below one another in the order they
        // are added: "up" is row 0, "up_walking" row 1 and "down" row 6.
        states.push_back({{"id", id}, {"source", {{"x", 0}, {"y", row++}}}, {"frame-count", frames}});
    };
    // The empty direction yields names such as "_punch", which the player asks for when its
    // direction is not a single one of the four.
    for (const std::string direction : {"up", "down", "left", "right", ""}) {
        add(direction, 2);
        add(direction + "_walking", 6);
        for (const std::string action : {"_punch", "_arrow", "_spellcast", "_dance"}) {
            add(direction + action, 3);
        }
    }
    return states;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height has to match playerStates(): five directions with six states each make 30
        // rows of 48 pixels. A state added there needs a taller sheet here.
        ASSERT_TRUE(texture.loadFromImage(dz::test::makeSheet(32, 48 * 30, {{0, 0, 32, 48 * 30}})));
        // A time step of 20 means that one frame lasts 20 milliseconds, which is why the action
        // tests advance the clock in steps of 20.
        info = nlohmann::json{{"size", {{"x", 32}, {"y", 48}}}, {"time-step", 20}, {"default-state", "down"},
                              {"states", playerStates()}}
                   .get<dz::ItemInfo>();
        // The JSON above carries neither an id nor a texture, so both are set by hand before the
        // player is built from the description.
        info.id = "@player";
        info.texturePointer = &texture;
        player = std::make_shared<dz::Player>(info, dz::ItemInstanceInfo{});
    }

    std::shared_ptr<dz::Item> makeItem(const dz::ItemInfo& description)
    {
        // Two calls with the same description give two separate objects with equal ids. The
        // inventory test needs this to tell lookup by id from lookup by object.
        return std::make_shared<dz::Item>(description, dz::ItemInstanceInfo{});
    }

    dz::ItemInfo itemInfo(const std::string& id, const std::string& name)
    {
        dz::ItemInfo description;
        description.id = id;
        description.name = name;
        description.texturePointer = &texture;
        return description;
    }

    dz::test::HeldDisplay display;
    dz::ManualTime time;
    sf::Texture texture;
    dz::ItemInfo info;
    // Members are destroyed in reverse order, so the fixture lets go of the player before the
    // texture that its description points to. Keep it below the texture.
    std::shared_ptr<dz::Player> player;
};

TEST_F(PlayerTest, StartsHealthyWithFortyInCashFacingDown)
{
    EXPECT_EQ(player->getHealth(), 100);
    EXPECT_FLOAT_EQ(player->getBalance(), 40.f);
    EXPECT_EQ(player->getDirection(), dz::Player::Down);
    EXPECT_FALSE(player->walking());
    EXPECT_TRUE(player->getInventory().empty());
    EXPECT_FALSE(player->update());
}

TEST_F(PlayerTest, HealthIsClampedAndEveryChangeIsSignalled)
{
    std::vector<unsigned> emitted;
    player->healthChanged.connect([&emitted](unsigned health) { emitted.push_back(health); });
    struct Case {
        std::string call;
        int start;
        std::function<void(dz::Player&)> change;
        int health;
    };
    // The huge amounts catch arithmetic that wraps before it is clamped: in 32 bits, 20 -
    // 4000000000 would come out as 294967316, yet the health has to end at 0. The last two rows
    // change nothing and still expect a signal.
    const std::vector<Case> cases{
        {"reduce 30 at 20", 20, [](auto& p) { p.reduceHealth(30); }, 0},
        {"reduce 5 at 20", 20, [](auto& p) { p.reduceHealth(5); }, 15},
        {"reduce huge at 20", 20, [](auto& p) { p.reduceHealth(4000000000u); }, 0},
        {"increase 30 at 90", 90, [](auto& p) { p.increaseHealth(30); }, 100},
        {"increase 5 at 0", 0, [](auto& p) { p.increaseHealth(5); }, 5},
        {"increase huge at 50", 50, [](auto& p) { p.increaseHealth(4000000000u); }, 100},
        {"set 250", 50, [](auto& p) { p.setHealth(250); }, 100},
        {"set -5", 50, [](auto& p) { p.setHealth(-5); }, 0},
        {"set 100 at 100", 100, [](auto& p) { p.setHealth(100); }, 100},
        {"reduce 0 at 0", 0, [](auto& p) { p.reduceHealth(0); }, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.call);
        player->setHealth(testCase.start);
        // Setting the start value emits a signal too, so it is dropped before the change under
        // test.
        emitted.clear();
        testCase.change(*player);
        EXPECT_EQ(player->getHealth(), testCase.health);
        // Comparing the whole list demands exactly one signal, and it has to carry the clamped
        // value: setting 250 reports 100.
        EXPECT_EQ(emitted, std::vector<unsigned>{static_cast<unsigned>(testCase.health)});
    }
}

TEST_F(PlayerTest, BalanceHasNoBoundsAndIsSignalled)
{
    std::vector<float> emitted;
    player->balanceChanged.connect([&emitted](float balance) { emitted.push_back(balance); });
    player->setBalance(-12.5f);
    // Repeating the same balance has to signal again, so listeners cannot take a signal as proof
    // of a new value.
    player->setBalance(-12.5f);
    player->setBalance(1e6f);
    EXPECT_FLOAT_EQ(player->getBalance(), 1e6f);
    EXPECT_EQ(emitted, (std::vector<float>{-12.5f, -12.5f, 1e6f}));
}

TEST_F(PlayerTest, InventoryByTypeIdAndByObject)
{
    const auto apple = itemInfo("apple", "Red fruit");
    // The pear's display name is the apple's id, so a lookup that used the display name would pick
    // the wrong item.
    const auto pear = itemInfo("pear", "apple");
    const auto first = makeItem(apple);
    const auto second = makeItem(apple);
    const auto other = makeItem(pear);

    player->addItem(first);
    // The same object may be carried twice and then takes two places in the list.
    player->addItem(first);
    player->addItem(other);
    player->addItem(second);
    EXPECT_EQ(player->getInventory().size(), 4u);

    EXPECT_TRUE(player->hasItem("apple"));
    EXPECT_TRUE(player->hasItem("pear"));
    EXPECT_FALSE(player->hasItem("Red fruit")); // the display name is not the id
    EXPECT_TRUE(player->hasItem(second));
    EXPECT_EQ(player->getItemByName("apple"), first);
    EXPECT_EQ(player->getItemByName("pear"), other);
    EXPECT_EQ(player->getItemByName("plum"), nullptr);

    player->removeItem("apple");
    // Removal by id takes out just the first match: {first, first, other, second} becomes {first,
    // other, second}.
    EXPECT_EQ(player->getInventory(), (std::vector<std::shared_ptr<dz::Item>>{first, other, second}));
    // Removal by object goes by identity. The earlier apple has the same id and has to stay.
    player->removeItem(second);
    EXPECT_FALSE(player->hasItem(second));
    EXPECT_TRUE(player->hasItem(first));
    player->removeItem(second); // absent: nothing happens
    player->removeItem("plum");
    EXPECT_EQ(player->getInventory(), (std::vector<std::shared_ptr<dz::Item>>{first, other}));
    player->removeItem("apple");
    EXPECT_FALSE(player->hasItem("apple"));
    EXPECT_FALSE(player->hasItem(first));
}

TEST_F(PlayerTest, InventoryEntriesNameEachCarriedItemInCarryingOrder)
{
    const auto apple = itemInfo("apple", "Red fruit");
    const auto pear = itemInfo("pear", "apple");
    EXPECT_TRUE(player->getInventoryEntries().empty());
    player->addItem(makeItem(apple));
    player->addItem(makeItem(pear));
    player->addItem(makeItem(apple));
    // Equal items are not merged: two apples give two entries, with the pear still between them.
    EXPECT_EQ(player->getInventoryEntries(),
        (std::vector<dz::InventoryEntry>{{"apple", "Red fruit"}, {"pear", "apple"}, {"apple", "Red fruit"}}));
}

TEST_F(PlayerTest, WalkingStepsAreAtLeast76MillisecondsApart)
{
    int steps = 0;
    player->animationStep.connect([&steps] { ++steps; });
    // Returns the running total, so the numbers expected below are steps since the start of the
    // test and not per call.
    const auto advance = [&](int milliseconds) {
        time.advance(sf::milliseconds(milliseconds));
        player->update();
        return steps;
    };

    EXPECT_EQ(advance(200), 0); // standing still never steps
    player->setWalking(true);
    // The 200 milliseconds spent standing do not count toward the first step; otherwise it would
    // come here already.
    EXPECT_EQ(advance(75), 0);
    EXPECT_EQ(advance(1), 1);
    EXPECT_EQ(advance(16), 1);
    EXPECT_EQ(advance(59), 1);
    // Time adds up over several updates: 16 + 59 + 1 makes the 76 milliseconds needed since the
    // last step.
    EXPECT_EQ(advance(1), 2);
    EXPECT_EQ(advance(500), 3); // a long frame gives one step, not several
    // The surplus of the long frame is dropped. Had the remaining 424 milliseconds been kept, this
    // update would step again.
    EXPECT_EQ(advance(75), 3);
    player->setWalking(false);
    EXPECT_EQ(advance(200), 3);
    EXPECT_EQ(advance(200), 3);
}

TEST_F(PlayerTest, ActionsPlayTheStateOfTheFacingDirection)
{
    struct Case {
        int direction;
        std::string word;
    };
    for (const auto& [direction, word] : {Case{dz::Player::Up, "up"}, Case{dz::Player::Down, "down"},
                                          Case{dz::Player::Left, "left"}, Case{dz::Player::Right, "right"},
                                          Case{0, ""}, Case{3, ""}}) {
        SCOPED_TRACE(direction);
        // The base state is what the player falls back to once its actions are done. Setting it
        // gives each round the same ending, whatever the direction.
        player->setBaseState("down");
        player->setDirection(direction);

        player->punch();
        time.advance(sf::milliseconds(20));
        player->update();
        EXPECT_EQ(player->getCurrentState(), word + "_punch");

        // Only one of the punch's three frames has been shown, yet the arrow takes over on the
        // next tick: it replaces the running action and does not queue behind it.
        player->arrow();
        time.advance(sf::milliseconds(20));
        player->update();
        EXPECT_EQ(player->getCurrentState(), word + "_arrow");

        // Queued actions wait for the current state's last frame.
        player->spellcast();
        player->dance();
        std::vector<std::string> shown;
        for (int tick = 0; tick < 9; ++tick) {
            time.advance(sf::milliseconds(20));
            player->update();
            shown.push_back(player->getCurrentState());
        }
        const auto arrow = word + "_arrow";
        const auto spell = word + "_spellcast";
        const auto dance = word + "_dance";
        // The arrow had its first frame before the loop, so two ticks remain of its three.
        // Spellcast and dance follow with three each, and the ninth tick returns to the base
        // state: 2 + 3 + 3 + 1 = 9.
        EXPECT_EQ(shown, (std::vector<std::string>{arrow, arrow, spell, spell, spell, dance, dance, dance, "down"}));
    }
}

TEST_F(PlayerTest, AnActionTheSheetLacksFailsOnTheNextTick)
{
    dz::ItemInfo plain = info;
    // Works on a copy of the description, so the fixture's own player keeps its full set of
    // states.
    plain.states.erase("left_punch");
    dz::Player lacking(plain, {});
    lacking.setDirection(dz::Player::Left);
    // The request itself does not throw, because the state is looked up by name only when update()
    // comes to play it.
    lacking.punch();
    time.advance(sf::milliseconds(20));
    EXPECT_THROW(lacking.update(), std::out_of_range);
}

TEST_F(PlayerTest, GlobalCenterIsTheMiddleOfTheBounds)
{
    player->setPosition(100.f, 50.f);
    player->setScale(2.f, 2.f);
    // The position is the top left corner and the scale counts: 100 + 32 * 2 / 2 = 132 and 50 + 48
    // * 2 / 2 = 98.
    EXPECT_EQ(player->getGlobalCenter(), sf::Vector2f(132.f, 98.f));
}

} // namespace
