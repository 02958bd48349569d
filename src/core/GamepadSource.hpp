#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace dz {

// One look at a gamepad. Axes run from -100 to 100 as SFML gives them, with
// negative X to the left and negative Y up, for the stick and the d-pad alike.
struct PadState {
    static constexpr std::size_t ButtonCount = 32;

    bool connected = false;
    std::string name;
    // The left stick.
    float stickX = 0.f;
    float stickY = 0.f;
    // The d-pad (a POV hat to SFML).
    float padX = 0.f;
    float padY = 0.f;
    std::array<bool, ButtonCount> buttons{};
};

// Where the game learns what the pad does: the real joystick, a file for the
// end-to-end tests, a fake in the unit tests.
class GamepadSource {
public:
    virtual ~GamepadSource() = default;

    // Brings `state` up to now. It holds what the last read left there, so a
    // source that sets only what it knows (a name only when the pad changes)
    // keeps reading free of allocation, frame after frame.
    virtual void read(PadState& state) = 0;
};

} // namespace dz
