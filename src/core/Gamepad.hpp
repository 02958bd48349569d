#pragma once

#include <memory>

#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "core/GamepadSource.hpp"

namespace dz {

// Lets the game be played with a gamepad by turning the pad into the keys
// the game already knows. Buttons and directions become KeyPressed and
// KeyReleased events, with no modifier set; a direction held in a menu
// repeats its KeyPressed like a held key. holds() answers for the keys the
// pad holds, which is what walking polls (see KeyState).
//
// Each button presses the key of the action bound to it (KeyBindings; by
// default as below). Buttons, numbered as SFML reports an Xbox-style pad on Linux:
//   A (0) -> A: pick up, talk          B (1) -> Space: enter, close, confirm
//   X (2) -> I: inventory              Y (3) -> M: city map
//   Back (6) -> J: journal             Start (7) -> Escape: quit dialog, leave
// The d-pad, or the stick past DeadZone, holds the arrow keys (a diagonal
// holds two) and the walking keys where they are bound elsewhere; the stick
// pushed past RunThreshold also holds the run key (LShift by default), which
// makes the player run, without events of its own.
//
// Process-wide, like the keyboard, and meant for the main thread only. The
// pad is read by nextEvent(), so holds() is as fresh as its last call.
class Gamepad {
public:
    // How far the stick or the d-pad must go before it counts as a direction.
    static constexpr float DeadZone = 35.f;
    // How far the stick must go (in any direction) to run.
    static constexpr float RunThreshold = 85.f;
    static inline const sf::Time RepeatDelay = sf::seconds(0.4f);
    static inline const sf::Time RepeatInterval = sf::seconds(0.15f);

    // The next event the pad made, false when there is none. When none are
    // waiting it reads the source once (times from the game's time source,
    // see Clock.hpp) and queues what changed; the false that ends one read's
    // events comes before the next read, so a frame's
    // `while (Gamepad::nextEvent(event))` reads the pad exactly once.
    // Cheap enough to call every frame: no allocation, no logging unless a
    // pad comes or goes.
    static bool nextEvent(sf::Event& event);

    // Whether the pad holds `key` right now.
    static bool holds(sf::Keyboard::Key key);

    // Reads the pad from `source` from now on (none: no pad at all) and
    // hands back the one used so far; the real joystick is used until this
    // is called. The new source starts from a pad that holds nothing, and
    // events not yet taken are dropped: nothing is released for what the
    // old source held.
    static std::unique_ptr<GamepadSource> setSource(std::unique_ptr<GamepadSource> source);

    // While an object lives the pad is read from `source`; the previous
    // source comes back when it goes.
    class Override {
    public:
        explicit Override(std::unique_ptr<GamepadSource> source);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::unique_ptr<GamepadSource> saved;
    };
};

} // namespace dz
