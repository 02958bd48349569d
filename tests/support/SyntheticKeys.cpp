#include "support/SyntheticKeys.hpp"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

// Before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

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

// The failure for a test that presses keys beside others, empty when it
// runs on its own (or outside ctest).
std::string sharedDisplayRefusal()
{
    if (std::getenv("DZ_SHARED_DISPLAY") == nullptr) {
        return {};
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string suite = test != nullptr ? test->test_suite_name() : "this test's suite";
    return "a test that presses keys runs beside others on their display: add " + suite +
           " to DZ_KEYBOARD_SUITES in tests/CMakeLists.txt";
}

// Queues the keys for `window` whoever else uses the display.
void queueKeysAnywhere(sf::WindowHandle window, const std::string& names)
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
        if (keycode == 0) {
            throw std::runtime_error("unknown key name '" + name + "'");
        }
        send(display.get(), window, KeyPress, keycode, time);
        send(display.get(), window, KeyRelease, keycode, time + Spacing / 2);
        time += Spacing;
    }
    XSync(display.get(), False);
}

} // namespace

int xdotool(const std::string& arguments)
{
    if (const auto refusal = sharedDisplayRefusal(); !refusal.empty()) {
        ADD_FAILURE() << refusal;
        return -1;
    }
    return std::system(("xdotool " + arguments).c_str());
}

void queueKeys(sf::WindowHandle window, const std::string& names)
{
    if (const auto refusal = sharedDisplayRefusal(); !refusal.empty()) {
        throw std::runtime_error(refusal);
    }
    queueKeysAnywhere(window, names);
}

void rescueWithEscape(unsigned long window)
{
    try {
        queueKeysAnywhere(static_cast<sf::WindowHandle>(window), "Escape");
    } catch (const std::exception& error) {
        ADD_FAILURE() << "could not send Escape: " << error.what();
    }
}

} // namespace dz::test
