/*
 * Checks the table of key names and the rules by which actions get their keys and pad buttons.
 * bind() changes one action and refuses a key that is taken, fixed or unknown, leaving the
 * bindings as they were; setKeys() takes a whole set at once and falls back to the defaults when
 * two actions clash. A refusal gives its reason through an optional string, whose exact words are
 * compared here. Each test works on its own KeyBindings object, so none of them touches the
 * bindings currently in use.
 */
#include "core/KeyBindings.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>


namespace dz {
namespace {

TEST(KeyBindingsTest, KeyNamesReadBackInAnyCase)
{
    struct Case {
        const char* name;
        std::optional<sf::Keyboard::Key> key;
    };
    // Letter case is ignored, but otherwise the name must match in full: "Shift" does not say
    // which side, and "A " fails because blanks are not trimmed.
    const Case cases[] = {
        {"A", sf::Keyboard::A},
        {"w", sf::Keyboard::W},
        {"space", sf::Keyboard::Space},
        {"LShift", sf::Keyboard::LShift},
        {"F11", sf::Keyboard::F11},
        {"Num7", sf::Keyboard::Num7},
        {"Hyphen", sf::Keyboard::Hyphen},
        {"", std::nullopt},
        {"Shift", std::nullopt},
        {"F16", std::nullopt},
        {"A ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
    }
    // Every name in the table names its own key back.
    for (const auto& name : keyNames()) {
        SCOPED_TRACE(name);
        const auto key = keyFromName(name);
        ASSERT_TRUE(key.has_value());
        // Compares the spelling too, so keyName() has to return the table's own form and the table
        // cannot hold two names for one key.
        EXPECT_EQ(keyName(*key), name);
    }
    EXPECT_EQ(keyName(sf::Keyboard::Unknown), "");
}

TEST(KeyBindingsTest, DefaultsAreTheGamesOwnKeys)
{
    const KeyBindings bindings;
    struct Case {
        Action action;
        sf::Keyboard::Key key;
    };
    const Case cases[] = {
        {Action::WalkUp, sf::Keyboard::Up}, {Action::WalkDown, sf::Keyboard::Down},
        {Action::WalkLeft, sf::Keyboard::Left}, {Action::WalkRight, sf::Keyboard::Right},
        {Action::Run, sf::Keyboard::LShift}, {Action::Creep, sf::Keyboard::RShift},
        {Action::Enter, sf::Keyboard::Space}, {Action::Act, sf::Keyboard::A},
        {Action::Inventory, sf::Keyboard::I}, {Action::Quit, sf::Keyboard::Escape},
        {Action::Journal, sf::Keyboard::J}, {Action::Map, sf::Keyboard::M},
        {Action::QuickSave, sf::Keyboard::F5}, {Action::QuickLoad, sf::Keyboard::F9},
        {Action::FullScreen, sf::Keyboard::F11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(actionInfo(c.action).settingsKey);
        EXPECT_EQ(bindings.key(c.action), c.key);
        // The lookup from key to action is checked as well, so both directions have to agree for
        // every action listed.
        EXPECT_EQ(bindings.actionOf(c.key), c.action);
    }
    EXPECT_EQ(bindings.padAction(PadButton::A), Action::Act);
    EXPECT_EQ(bindings.padAction(PadButton::B), Action::Enter);
    EXPECT_EQ(bindings.padAction(PadButton::X), Action::Inventory);
    EXPECT_EQ(bindings.padAction(PadButton::Y), Action::Map);
    EXPECT_EQ(bindings.padAction(PadButton::Back), Action::Journal);
    EXPECT_EQ(bindings.padAction(PadButton::Start), Action::Quit);
    EXPECT_FALSE(bindings.runToggles());

    // No two actions share a default key, and none is a fixed key.
    std::set<sf::Keyboard::Key> seen;
    for (const auto& info : actionTable()) {
        // insert() reports false in second when the key is already in the set, which gives away a
        // default used twice. A fixed key as default would be one that bind() itself refuses.
        EXPECT_TRUE(seen.insert(info.defaultKey).second) << info.settingsKey;
        EXPECT_FALSE(isFixedKey(info.defaultKey)) << info.settingsKey;
    }
}

TEST(KeyBindingsTest, BindingAKeyAnotherActionHasIsRefusedWithTheReason)
{
    KeyBindings bindings;
    std::string problem;
    EXPECT_FALSE(bindings.bind(Action::WalkLeft, sf::Keyboard::A, &problem));
    EXPECT_EQ(problem, "A is already the key for Pick up, talk");
    // The refused call must leave the old key in place rather than an action without one.
    EXPECT_EQ(bindings.key(Action::WalkLeft), sf::Keyboard::Left);

    // Moving act off A first frees it.
    EXPECT_TRUE(bindings.bind(Action::Act, sf::Keyboard::E));
    EXPECT_TRUE(bindings.bind(Action::WalkLeft, sf::Keyboard::A, &problem));
    EXPECT_EQ(bindings.key(Action::WalkLeft), sf::Keyboard::A);
    // The key an action moves away from is free afterwards and belongs to nobody.
    EXPECT_EQ(bindings.actionOf(sf::Keyboard::Left), std::nullopt);
    // The key an action already has is no clash with itself.
    EXPECT_TRUE(bindings.bind(Action::WalkLeft, sf::Keyboard::A));
}

TEST(KeyBindingsTest, FixedAndUnknownKeysAreRefused)
{
    KeyBindings bindings;
    std::string problem;
    EXPECT_FALSE(bindings.bind(Action::Act, sf::Keyboard::H, &problem));
    EXPECT_EQ(problem, "H is kept for the game's own use");
    // The save slots' windows keep their keys.
    for (const auto slotKey : {sf::Keyboard::F7, sf::Keyboard::F8}) {
        EXPECT_FALSE(bindings.bind(Action::Act, slotKey, &problem));
    }
    EXPECT_FALSE(bindings.bind(Action::Act, sf::Keyboard::Unknown, &problem));
    EXPECT_EQ(problem, "that key cannot be bound");
    EXPECT_EQ(bindings.key(Action::Act), sf::Keyboard::A);
}

TEST(KeyBindingsTest, ASetOfKeysWithTwoActionsOnOneKeyIsRefusedAsAWhole)
{
    KeyBindings bindings;
    ASSERT_TRUE(bindings.bind(Action::Map, sf::Keyboard::N));
    // The array is indexed by the action's number. Its zero value is itself a key, A, so each
    // entry is filled from the table; one left out would silently count as bound to A.
    auto keys = std::array<sf::Keyboard::Key, ActionCount>{};
    for (const auto& info : actionTable()) {
        keys[static_cast<std::size_t>(info.action)] = info.defaultKey;
    }
    keys[static_cast<std::size_t>(Action::Journal)] = sf::Keyboard::I;
    std::string problem;
    EXPECT_FALSE(bindings.setKeys(keys, &problem));
    EXPECT_EQ(problem, "the stored keys were not used: Inventory and Journal both have I");
    // Map had been moved to N above, so M shows that a refused set puts the defaults in place
    // instead of keeping the earlier bindings.
    EXPECT_EQ(bindings.key(Action::Map), sf::Keyboard::M);
    keys[static_cast<std::size_t>(Action::Journal)] = sf::Keyboard::U;
    EXPECT_TRUE(bindings.setKeys(keys, &problem));
    EXPECT_EQ(bindings.key(Action::Journal), sf::Keyboard::U);
}

TEST(KeyBindingsTest, ResetBringsBackEveryDefault)
{
    KeyBindings bindings;
    ASSERT_TRUE(bindings.bind(Action::Act, sf::Keyboard::E));
    bindings.bindPad(PadButton::A, Action::Map);
    bindings.setRunToggles(true);
    bindings.resetToDefaults();
    // The comparison takes in keys, pad buttons and the run setting together, which is why one of
    // each was changed above.
    EXPECT_EQ(bindings, KeyBindings());
}

} // namespace
} // namespace dz
