#pragma once

#include <csignal>

namespace sf {
class Window;
class Event;
} // namespace sf

namespace dz {

// SIGINT and SIGTERM close the game the way closing its window does. While
// an object of this class lives, either signal only marks a request; the
// frame loop and every nested event loop look at the mark and close the
// window. A second signal while the first is still pending ends the process
// the usual way, so a game that no longer answers can still be stopped.
class ShutdownRequest {
public:
    // Installs the handlers and clears any earlier request.
    ShutdownRequest();
    // Puts back the handlers that were there before and forgets the request.
    ~ShutdownRequest();
    ShutdownRequest(const ShutdownRequest&) = delete;
    ShutdownRequest& operator=(const ShutdownRequest&) = delete;

    static bool requested();
    // The signal that asked for the shutdown, 0 when none did.
    static int signalNumber();
    // Marks a request as the signal would.
    static void request(int signal);
    static void clear();

    // Waits for the next event of `window` or of the gamepad (see Gamepad)
    // like sf::Window::waitEvent, but closes the window and answers false
    // once a shutdown is requested.
    static bool waitEvent(sf::Window& window, sf::Event& event);

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};

} // namespace dz
