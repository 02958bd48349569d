#pragma once

namespace dz::test {

// Connects to the X server (waiting out a virtual display that is resetting)
// and keeps one graphics context open until the test program ends. Without
// it every test that releases its last window or texture disconnects, the
// virtual display resets, and the next connection may be refused, which the
// graphics library answers by aborting. Call it from the set-up of tests
// that use textures, fonts or windows.
void holdDisplay();

} // namespace dz::test

namespace dz::test {

// The first member of a fixture whose other members are textures, windows or
// canvases: those connect to the display as soon as they are constructed.
struct HeldDisplay {
    HeldDisplay() { holdDisplay(); }
};

} // namespace dz::test
