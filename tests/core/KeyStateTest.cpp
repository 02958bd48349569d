#include "core/KeyState.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyState, AnOverrideAnswersWhileItLivesAndTheOldReaderReturns)
{
    const auto before = dz::KeyState::isPressed(sf::Keyboard::F12);
    {
        dz::KeyState::Override held([](sf::Keyboard::Key key) { return key == sf::Keyboard::Left; });
        EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::Left));
        EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::Right));
        {
            dz::KeyState::Override inner([](sf::Keyboard::Key) { return true; });
            EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::Right));
        }
        EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::Right));
        EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::Left));
    }
    EXPECT_EQ(dz::KeyState::isPressed(sf::Keyboard::F12), before);
}

} // namespace
