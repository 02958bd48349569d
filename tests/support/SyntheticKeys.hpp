#pragma once

#include <string>

#include <SFML/Window/WindowHandle.hpp>

namespace dz::test {

// Key presses reach whichever window the X server gives them to, and what a
// window reads of the keyboard's state is the whole display's. Tests that
// press keys therefore run one at a time: ctest runs the suites listed in
// DZ_KEYBOARD_SUITES (tests/CMakeLists.txt) serially and sets
// DZ_SHARED_DISPLAY for every other test, which the functions below refuse
// with a failure naming the suite to list.

// Queues key presses, each followed by its release, for `window`: the events
// are addressed to the window itself, so which window has the keyboard
// focus (another test's, say) plays no part. `names` are X key names
// separated by spaces ("Down Return", "space", "Escape"). Returns once the X
// server has queued them; the window reads them with its next events, for
// example when a modal window's exec starts. Throws std::runtime_error for
// an unknown name, when there is no display, or on a shared display.
void queueKeys(sf::WindowHandle window, const std::string& names);

// Runs xdotool with `arguments` (for example "key --window 123 Return") and
// answers its exit status; on a shared display it presses nothing, records
// the failure and answers -1. Any thread may call it.
int xdotool(const std::string& arguments);

// Lets a test that waits on `window` go when its keys were lost: queues
// Escape for that window alone, on any display. Any thread may call it.
void rescueWithEscape(unsigned long window);

} // namespace dz::test
