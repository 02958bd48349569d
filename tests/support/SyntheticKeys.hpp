#pragma once

#include <string>

#include <SFML/Window/WindowHandle.hpp>

namespace dz::test {

// Queues key presses, each followed by its release, for `window`: the events
// are addressed to the window itself, so which window has the keyboard
// focus (another test's, say) plays no part. `names` are X key names
// separated by spaces ("Down Return", "space", "Escape"). Returns once the X
// server has queued them; the window reads them with its next events, for
// example when a modal window's exec starts. Throws std::runtime_error for
// an unknown name or when there is no display.
void queueKeys(sf::WindowHandle window, const std::string& names);

} // namespace dz::test
