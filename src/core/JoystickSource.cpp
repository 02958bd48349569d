#include "core/JoystickSource.hpp"

#include <SFML/Window/Joystick.hpp>

namespace dz {

namespace {

int firstConnected()
{
    for (unsigned id = 0; id < sf::Joystick::Count; ++id) {
        if (sf::Joystick::isConnected(id)) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

// Up as a negative number, as on the stick. SFML hands on the hat as the
// system reports it: Linux gives up as negative, Windows as positive.
float padUpIsNegative(float povY)
{
#ifdef _WIN32
    return -povY;
#else
    return povY;
#endif
}

} // namespace

void JoystickSource::read(PadState& state)
{
    // SFML refreshes joysticks while a window polls its events; asking here
    // keeps the answer fresh whichever window (if any) is polling.
    sf::Joystick::update();
    const int found = firstConnected();
    if (found < 0) {
        current = -1;
        state.connected = false;
        state.stickX = state.stickY = state.padX = state.padY = 0.f;
        state.buttons.fill(false);
        return;
    }
    const auto id = static_cast<unsigned>(found);
    if (found != current || !state.connected) {
        current = found;
        state.name = sf::Joystick::getIdentification(id).name.toAnsiString();
    }
    state.connected = true;
    state.stickX = sf::Joystick::getAxisPosition(id, sf::Joystick::X);
    state.stickY = sf::Joystick::getAxisPosition(id, sf::Joystick::Y);
    state.padX = sf::Joystick::getAxisPosition(id, sf::Joystick::PovX);
    state.padY = padUpIsNegative(sf::Joystick::getAxisPosition(id, sf::Joystick::PovY));
    for (unsigned button = 0; button < PadState::ButtonCount; ++button) {
        state.buttons[button] = sf::Joystick::isButtonPressed(id, button);
    }
}

} // namespace dz
