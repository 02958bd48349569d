/*
 * Sends made-up key events to one window over a short-lived X connection. queueKeys turns each
 * name into a keysym and then a keycode, and send delivers its press and release with rising
 * timestamps.
 */
#include "support/SyntheticKeys.hpp"

#include <memory>
#include <sstream>
#include <stdexcept>

#include <X11/Xlib.h>

namespace dz::test {

namespace {

// Far enough apart that the window does not take a release and the next
// press of the same key for auto-repeat.
constexpr Time Spacing = 20;

void send(Display* display, Window window, int type, unsigned keycode, Time time)
{
    XKeyEvent event{};
    event.type = type;
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = time;
    event.same_screen = True;
    event.keycode = keycode;
    const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
    XSendEvent(display, window, True, mask, reinterpret_cast<XEvent*>(&event));
}

} // namespace

void queueKeys(sf::WindowHandle window, const std::string& names)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display) {
        throw std::runtime_error("no X display to send keys to");
    }
    std::istringstream words(names);
    Time time = Spacing;
    for (std::string name; words >> name;) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const unsigned keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(display.get(), symbol);
        // Keys before an unknown name still go out, because XCloseDisplay flushes pending
        // requests.
        if (keycode == 0) {
            throw std::runtime_error("unknown key name '" + name + "'");
        }
        // With Spacing 20 the first key goes down at 20 and up at 30, the next down at 40.
        send(display.get(), window, KeyPress, keycode, time);
        send(display.get(), window, KeyRelease, keycode, time + Spacing / 2);
        time += Spacing;
    }
    // XSendEvent only buffers the request; XSync waits until the server has handled them all.
    XSync(display.get(), False);
}

} // namespace dz::test
