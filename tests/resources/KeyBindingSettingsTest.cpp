/*
 * Checks that key bindings survive the trip through a settings object and its file, and that
 * unusable values are turned away. Bindings go in through storeKeyBindings and come out through
 * readKeyBindings, which reports a clash in a string instead of throwing. A settings object needs
 * the binding entries registered first, so the tests start from registered().
 */
#include "resources/KeyBindingSettings.hpp"

#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace dz {
namespace {

qor::Settings registered()
{
    qor::Settings settings;
    registerKeyBindings(settings);
    return settings;
}

TEST(KeyBindingSettingsTest, SettingsTakeOnlyKnownNames)
{
    auto settings = registered();
    EXPECT_TRUE(settings.setNoThrow("controls.walk_up", "W"));
    EXPECT_FALSE(settings.setNoThrow("controls.walk_up", "Wobble"));
    EXPECT_FALSE(settings.setNoThrow("controls.walk_up", ""));
    // Pad entries take action names where key entries take key names: "W" is good for walk_up and
    // refused for pad.a.
    EXPECT_TRUE(settings.setNoThrow("controls.pad.a", "inventory"));
    EXPECT_FALSE(settings.setNoThrow("controls.pad.a", "W"));
    EXPECT_TRUE(settings.setNoThrow("controls.run_mode", "toggle"));
    EXPECT_FALSE(settings.setNoThrow("controls.run_mode", "sometimes"));
}

TEST(KeyBindingSettingsTest, StoredBindingsReadBackFromTheFile)
{
    const test::TempDir dir;
    const auto path = (dir / "settings.json").string();
    KeyBindings wasd;
    ASSERT_TRUE(wasd.bind(Action::Act, sf::Keyboard::E));
    ASSERT_TRUE(wasd.bind(Action::WalkUp, sf::Keyboard::W));
    ASSERT_TRUE(wasd.bind(Action::WalkLeft, sf::Keyboard::A));
    ASSERT_TRUE(wasd.bind(Action::WalkDown, sf::Keyboard::S));
    ASSERT_TRUE(wasd.bind(Action::WalkRight, sf::Keyboard::D));
    wasd.bindPad(PadButton::Y, Action::Journal);
    wasd.setRunToggles(true);
    {
        auto settings = registered();
        storeKeyBindings(wasd, settings);
        settings.save(path);
    }
    const auto text = dir.read("settings.json");
    EXPECT_NE(text.find("\"controls.walk_left\": \"A\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"controls.run_mode\": \"toggle\""), std::string::npos) << text;

    // A fresh object, so the bindings compared below can only have come from the file.
    auto settings = registered();
    settings.load(path);
    std::string problem;
    const auto read = readKeyBindings(settings, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(read, wasd);
    // Guards the comparison above: if wasd equalled the defaults, a read that ignored the file
    // would pass too.
    EXPECT_NE(read, KeyBindings());
}

TEST(KeyBindingSettingsTest, AStoredSetWithTwoActionsOnOneKeyFallsBackToTheDefaults)
{
    auto settings = registered();
    settings.set("controls.walk_left", "A"); // act keeps A
    settings.set("controls.run_mode", "toggle");
    std::string problem;
    const auto read = readKeyBindings(settings, &problem);
    EXPECT_EQ(problem, "the stored keys were not used: Walk left and Pick up, talk both have A");
    // The clash puts walk left back on its default key, while the run mode stored beside it is
    // still honoured.
    EXPECT_EQ(read.key(Action::WalkLeft), sf::Keyboard::Left);
    EXPECT_EQ(read.key(Action::Act), sf::Keyboard::A);
    EXPECT_TRUE(read.runToggles());
}

} // namespace
} // namespace dz
