#pragma once

#include <functional>

#include <SFML/Window/Keyboard.hpp>

namespace dz {

// Whether a key is held down right now. The game asks the real keyboard and
// the gamepad (which holds keys too, see Gamepad); tests hold keys through an
// Override instead of pressing them.
class KeyState {
public:
    using Reader = std::function<bool(sf::Keyboard::Key)>;

    static bool isPressed(sf::Keyboard::Key key);

    // While an object lives, every question goes to `reader`; the previous
    // reader comes back when it goes. Meant for tests.
    class Override {
    public:
        explicit Override(Reader reader);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Reader saved;
    };

private:
    static Reader& reader();
};

} // namespace dz
