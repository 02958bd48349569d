/*
 * Opens real windows on an X11 display and checks that the canvas size, the black bars, the
 * minimum size, the icon and the window class hold through resizing and switches to full screen.
 * Sizes and viewports are asked of the window itself, while the icon and class are read back over
 * a second X connection, as a task bar would see them. The canvas is fixed by the first open(), so
 * a test opens the window before it resizes or switches. After a setSize() the events have to be
 * pumped before the new size is checked.
 */
#include "core/GameWindow.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include "core/Letterbox.hpp"
#include "support/Display.hpp"

// Last: Xlib's macros (None, Status) would rename what follows it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Has the same name as the class under test, so the tests must write dz::GameWindow for the
// window; a plain GameWindow would mean this fixture.
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override { dz::test::holdDisplay(); }

    // Lets the window take in what the display reports (a new size).
    static void settle(dz::GameWindow& window)
    {
        // Polls for the full 300 ms rather than stopping at the first quiet moment, since the
        // display answers a resize at a time of its own. The events themselves are dropped;
        // polling is what lets the window handle them.
        const sf::Clock waited;
        sf::Event event{};
        while (waited.getElapsedTime() < sf::milliseconds(300)) {
            while (window.pollEvent(event)) {
            }
            sf::sleep(sf::milliseconds(5));
        }
    }
};

TEST_F(GameWindow, TheFirstSizeIsTheCanvasAndStaysThrough)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 400}, false);
    ASSERT_TRUE(window.isOpen());
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.getCanvasSize(), sf::Vector2u(640, 400));
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400));

    window.setFullscreen(true);
    ASSERT_TRUE(window.isOpen());
    EXPECT_TRUE(window.isFullscreen());
    const auto desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(window.getSize(), sf::Vector2u(desktop.width, desktop.height));
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400)) << "the screens keep their layout";

    window.setFullscreen(false);
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.getSize(), sf::Vector2u(640, 400)) << "back at the size it had as a window";
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400));
}

TEST_F(GameWindow, ADraggedWindowShowsTheCanvasBetweenBlackBars)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 360}, false);
    window.setSize({640, 480});
    settle(window);
    ASSERT_EQ(window.getSize(), sf::Vector2u(640, 480));

    // A 640 x 360 canvas in a 640 x 480 window: 60 black rows above and
    // below, none at the sides.
    EXPECT_EQ(window.getViewport(dz::canvasView(window)), sf::IntRect(0, 60, 640, 360));
    // Half the canvas in each direction, 320 x 180, so the shape is the same and the camera must
    // land on the same rectangle, merely magnified twice.
    sf::View camera(sf::FloatRect(0.f, 0.f, 320.f, 180.f));
    EXPECT_EQ(window.getViewport(dz::fitted(camera, window)), sf::IntRect(0, 60, 640, 360));

    // A mouse position maps to the canvas through the same view.
    const auto point = window.mapPixelToCoords({320, 60 + 180}, dz::canvasView(window));
    EXPECT_NEAR(point.x, 320.f, 1.f);
    EXPECT_NEAR(point.y, 180.f, 1.f);
}

TEST_F(GameWindow, IsNotDraggedSmallerThanItsMinimum)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 400}, false);
    // Just the width is below the minimum: 200 must be raised to 480 while the height of 500 stays
    // as asked, so each side is limited by itself.
    window.setSize({200, 500});
    settle(window);
    EXPECT_EQ(window.getSize(), sf::Vector2u(480, 500));
}

// Width and height at the start of the window's _NET_WM_ICON, what task bars
// and window lists show; (0, 0) when the window has none.
sf::Vector2u desktopIconSize(const dz::GameWindow& window)
{
    // A connection of its own reads what the X server holds for the window, not what the window
    // object believes it has set.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {0, 0};
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    sf::Vector2u size(0, 0);
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    // The length of 2 is counted in 32-bit units, so just the width and height are fetched and the
    // pixels after them stay on the server. A missing property still returns Success, but with a
    // count of 0, which the last condition catches.
    if (XGetWindowProperty(display, window.getSystemHandle(), property, 0, 2, False, XA_CARDINAL, &type, &format,
            &count, &left, &data) == Success && data != nullptr && count == 2) {
        // Xlib hands out 32-bit property values as an array of long, which is 8 bytes each on
        // 64-bit Linux; reading them as 32-bit integers would take half of the first value for the
        // second.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        size = sf::Vector2u(static_cast<unsigned>(values[0]), static_cast<unsigned>(values[1]));
    }
    // Freed apart from the check above, because Xlib may have allocated data even when the count
    // was not 2.
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return size;
}

TEST_F(GameWindow, KeepsItsIconThroughEveryModeSwitch)
{
    dz::GameWindow window("game window test", {480, 320});
    sf::Image icon;
    icon.create(64, 64, sf::Color::Red);
    // Given before there is a window, so open() and every later switch have to apply the picture
    // again by themselves.
    window.setIconPicture(icon);
    window.open({640, 400}, false);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(desktopIconSize(window), sf::Vector2u(64, 64)) << "as a window";
    window.setFullscreen(true);
    EXPECT_EQ(desktopIconSize(window), sf::Vector2u(64, 64)) << "full screen";
    window.setFullscreen(false);
    EXPECT_EQ(desktopIconSize(window), sf::Vector2u(64, 64)) << "a window again";
}

TEST_F(GameWindow, WithoutAnIconPictureTheDesktopDefaultStays)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 400}, false);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(desktopIconSize(window), sf::Vector2u(0, 0));
}

// Both parts of WM_CLASS, "instance/class"; empty when the window has none.
std::string windowClass(const dz::GameWindow& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return "";
    }
    XClassHint hint{};
    std::string result;
    // Unlike XGetWindowProperty, this call reports success with a value other than zero.
    if (XGetClassHint(display, window.getSystemHandle(), &hint) != 0) {
        result = std::string(hint.res_name != nullptr ? hint.res_name : "") + "/"
            + (hint.res_class != nullptr ? hint.res_class : "");
        // Xlib allocated both strings for the caller; they are released once their text has been
        // copied into result.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(display);
    return result;
}

// The desktop entry's StartupWMClass matches this class, whatever the title.
TEST_F(GameWindow, CarriesTheGamesWindowClassInBothModes)
{
    dz::GameWindow window("a title that is no class", {480, 320});
    window.open({640, 400}, false);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(windowClass(window), "dabbo-zarvello/dabbo-zarvello") << "as a window";
    window.setFullscreen(true);
    EXPECT_EQ(windowClass(window), "dabbo-zarvello/dabbo-zarvello") << "full screen";
}

} // namespace
