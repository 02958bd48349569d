#pragma once

#include "core/GamepadSource.hpp"

namespace dz {

// The pad as SFML sees it: the first connected joystick (ids 0 to 7), its
// left stick (axes X and Y), d-pad (PovX and PovY) and buttons.
class JoystickSource : public GamepadSource {
public:
    void read(PadState& state) override;

private:
    // The joystick read last time, -1 when there was none; its name is asked
    // for only when this changes.
    int current = -1;
};

} // namespace dz
