/*
 * Checks who answers a key query: the innermost living KeyState override if there is one,
 * otherwise keyboard and gamepad together. The pad test installs a FakePad as the gamepad's source
 * and later changes the PadState behind it. After each change it drains the pad's events before
 * asking about keys again.
 */
#include "core/KeyState.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "core/Gamepad.hpp"

namespace {

// A pad that holds what the test puts in `state`.
class FakePad : public dz::GamepadSource {
public:
    explicit FakePad(const dz::PadState& state) : state(state) {}
    void read(dz::PadState& out) override { out = state; }

private:
    // A reference, not a copy: the test changes its own PadState after handing the pad over, and
    // the next read() has to show that. The PadState must therefore outlive the pad.
    const dz::PadState& state;
};

void drainPad()
{
    sf::Event event;
    while (dz::Gamepad::nextEvent(event)) {
    }
}

TEST(KeyState, AnOverrideAnswersWhileItLivesAndTheOldReaderReturns)
{
    // Whether F12 is down outside the test is not assumed; the answer from before is what has to
    // come back.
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

TEST(KeyState, TheGameAsksTheGamepadAsWellAsTheKeyboard)
{
    dz::PadState pad;
    pad.connected = true;
    pad.stickX = 100.f;
    pad.buttons[0] = true;
    dz::Gamepad::Override source(std::make_unique<FakePad>(pad));
    drainPad();
    // No key is down on the test display, so what is held comes from the pad.
    EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::Right));
    EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::LShift));
    EXPECT_TRUE(dz::KeyState::isPressed(sf::Keyboard::A));
    EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::Left));
    {
        // An override still decides alone.
        dz::KeyState::Override nothing([](sf::Keyboard::Key) { return false; });
        EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::Right));
    }
    pad.connected = false;
    drainPad();
    EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::Right));
    EXPECT_FALSE(dz::KeyState::isPressed(sf::Keyboard::A));
}

} // namespace
