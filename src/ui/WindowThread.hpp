#pragma once

namespace dz {

// Which thread the game window belongs to. Only that thread may run a
// window's event loop: the loading screen's worker, which builds the game
// screen while the window's thread draws the loading screen, must not.
// Until the frame loop claims the window, it belongs to the program's main
// thread (the one that started the program), which is where tests that
// build screens without a frame loop run them too.
class WindowThread {
public:
    // From now on the game window belongs to the calling thread.
    static void claim();
    // Whether the calling thread is the game window's.
    static bool isCurrent();
};

} // namespace dz
