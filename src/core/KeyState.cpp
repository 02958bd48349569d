/*
 * Answers key questions through one process-wide function, which an Override swaps out and puts
 * back.
 */
#include "core/KeyState.hpp"

#include "core/Gamepad.hpp"

#include <utility>

namespace dz {

KeyState::Reader& KeyState::reader()
{
    static Reader current = [](sf::Keyboard::Key key) {
        return sf::Keyboard::isKeyPressed(key) || Gamepad::holds(key);
    };
    return current;
}

bool KeyState::isPressed(sf::Keyboard::Key key)
{
    return reader()(key);
}

KeyState::Override::Override(Reader replacement) : saved(std::exchange(reader(), std::move(replacement))) {}

KeyState::Override::~Override()
{
    // Nested overrides must end newest first, since each restores the reader it found.
    reader() = std::move(saved);
}

} // namespace dz
