#pragma once

namespace dz::test {

// Keeps one graphics context, and with it the connection to the X server,
// open until the test program ends. Without it every test that closes its
// last window or texture disconnects; the virtual display then resets and
// may refuse the next test's connection. Call it from the set-up of tests
// that use textures, fonts or windows.
void holdDisplay();

} // namespace dz::test
