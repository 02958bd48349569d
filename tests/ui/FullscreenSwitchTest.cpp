/*
 * Checks the handler that switches a game window between full screen and windowed on F11 or
 * Alt+Enter. Events are built by hand and passed to handle, which returns true when it has taken
 * the event and false when the screens should have it. It remembers the last switching press
 * between calls, so the order of events matters, and one key press must not switch twice. The
 * choice also goes into the settings and their file, and a failed write must not undo the switch.
 */
#include "ui/FullscreenSwitch.hpp"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameWindow.hpp"
#include "core/KeyState.hpp"
#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"
#include "support/Display.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

namespace {

// sf::Event keeps its data in a union, so the type decides which part may be read: key events fill
// key here, and resized fills size.
sf::Event pressed(sf::Keyboard::Key code, bool alt = false)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    event.key.alt = alt;
    return event;
}

sf::Event released(sf::Keyboard::Key code)
{
    auto event = pressed(code);
    event.type = sf::Event::KeyReleased;
    return event;
}

sf::Event ofType(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

sf::Event resized(unsigned width, unsigned height)
{
    auto event = ofType(sf::Event::Resized);
    event.size.width = width;
    event.size.height = height;
    return event;
}

class FullscreenSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dz::test::holdDisplay();
        // The registered default is true but the value is set to false, matching the windowed
        // start below, so a setting that fell back to its default would show.
        settings.registerBool(dz::keys::Fullscreen, true);
        settings.set(dz::keys::Fullscreen, "false");
        window.open({640, 400}, false);
        ASSERT_TRUE(window.isOpen());
    }

    // Reads the file from disk again, so it proves that the choice was saved and not just changed
    // in memory.
    bool stored() const
    {
        std::ifstream file((folder / "config.json").string());
        return nlohmann::json::parse(file).at(dz::keys::Fullscreen).get<bool>();
    }

    // Members are destroyed in reverse order, so the folder outlives the settings and the window.
    dz::test::TempDir folder;
    qor::Settings settings;
    dz::GameWindow window{"fullscreen switch test", {480, 320}};
};

TEST_F(FullscreenSwitch, F11AndAltEnterSwitchAndTheChoiceIsSaved)
{
    // handle is given no path, so this first save names the file that stored() reads later.
    settings.save((folder / "config.json").string());
    const dz::test::LogCapture log("Window");

    ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &settings));
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_TRUE(settings.value(dz::keys::Fullscreen, false));
    EXPECT_TRUE(stored());

    ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::Enter, true), &settings));
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_FALSE(stored());
    // Leaving full screen brings back the 640 by 400 canvas that SetUp opened.
    EXPECT_EQ(window.getCanvasSize(), sf::Vector2u(640, 400));
    EXPECT_TRUE(log.contains("switched to full screen"));
    EXPECT_TRUE(log.contains("switched to a window"));
}

TEST_F(FullscreenSwitch, OnePressIsOneSwitchWhateverTheNewWindowSends)
{
    // A window resized a few times, then F11: while the key is down its
    // repeats, and the presses the new window hands on, come between the
    // new window's own events.
    for (const auto& size : {sf::Vector2u(900, 700), sf::Vector2u(480, 320), sf::Vector2u(1280, 720)}) {
        EXPECT_FALSE(dz::FullscreenSwitch::handle(window, resized(size.x, size.y), &settings));
    }
    struct Case {
        const char* name;
        bool keyDown;
    };
    // Tracks the expected state across both cases. Each case switches twice, false to true to
    // false, so the second one starts windowed like the first.
    bool expectFullscreen = false;
    for (const auto& [name, keyDown] : {Case{"key held", true}, Case{"key already up", false}}) {
        SCOPED_TRACE(name);
        // Replaces the real keyboard state for this case only. The init capture makes a plain
        // reference, as lambdas could not capture structured bindings before C++20.
        const dz::KeyState::Override keyboard([&keyDown = keyDown](sf::Keyboard::Key key) {
            return keyDown && key == sf::Keyboard::F11;
        });
        const dz::test::LogCapture log("Window");
        ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &settings));
        expectFullscreen = !expectFullscreen;
        ASSERT_EQ(window.isFullscreen(), expectFullscreen);
        // The new window's first events: the press again, before anything else.
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Repeats are taken, so no screen sees them, but they must not switch again, even when
            // the key already reads as up.
            EXPECT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &settings));
        }
        if (keyDown) {
            for (const auto& event : {resized(1280, 720), ofType(sf::Event::GainedFocus), pressed(sf::Keyboard::F11),
                     ofType(sf::Event::MouseEntered), pressed(sf::Keyboard::F11)}) {
                // Results are ignored because the events are mixed; what counts is that the events
                // in between do not make a later F11 look like a new press.
                dz::FullscreenSwitch::handle(window, event, &settings);
            }
        }
        EXPECT_EQ(window.isFullscreen(), expectFullscreen);
        // The log is opened anew for each case, so a single info entry means a single switch.
        EXPECT_EQ(log.at("info").size(), 1u) << log.text();

        // Let go, the next press switches again.
        if (keyDown) {
            // The release is passed on to the screens, yet it ends the wait, so the next F11
            // counts as new. With the key already up, some other event, here a mouse move, does
            // the same.
            EXPECT_FALSE(dz::FullscreenSwitch::handle(window, released(sf::Keyboard::F11), &settings));
        } else {
            EXPECT_FALSE(dz::FullscreenSwitch::handle(window, ofType(sf::Event::MouseMoved), &settings));
        }
        ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &settings));
        expectFullscreen = !expectFullscreen;
        EXPECT_EQ(window.isFullscreen(), expectFullscreen);
        EXPECT_FALSE(dz::FullscreenSwitch::handle(window, released(sf::Keyboard::F11), &settings));
    }
}

// No release comes between the two presses: only the key that made the switch is held back, so a
// different shortcut works at once.
TEST_F(FullscreenSwitch, AltEnterRightAfterF11StillSwitches)
{
    ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &settings));
    ASSERT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::Enter, true), &settings));
    EXPECT_FALSE(window.isFullscreen());
    // A plain Enter is the screens' even while the switch waits for its release.
    EXPECT_FALSE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::Enter), &settings));
}

TEST_F(FullscreenSwitch, OtherKeysAndOtherWindowsAreLeftToTheScreens)
{
    const struct {
        const char* name;
        sf::Event event;
    } others[] = {
        {"Enter alone", pressed(sf::Keyboard::Enter)},
        {"F10", pressed(sf::Keyboard::F10)},
        {"F11 released", [] {
             auto event = pressed(sf::Keyboard::F11);
             event.type = sf::Event::KeyReleased;
             return event;
         }()},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        EXPECT_FALSE(dz::FullscreenSwitch::handle(window, other.event, &settings));
        EXPECT_FALSE(window.isFullscreen());
    }
    // F11 would switch a GameWindow, but a plain SFML window is left alone.
    sf::RenderWindow plain(sf::VideoMode(320, 200), "not the game's");
    EXPECT_FALSE(dz::FullscreenSwitch::handle(plain, pressed(sf::Keyboard::F11), &settings));
}

TEST_F(FullscreenSwitch, ASettingsFileThatCannotBeWrittenDoesNotStopTheSwitch)
{
    const auto blocked = folder / "not-a-folder";
    // The temporary stream closes at the end of the statement, so the plain file exists before the
    // save below tries to use it as a folder.
    std::ofstream(blocked.string()) << "a file where a folder should be";
    // A copy, so the unwritable path given below stays out of the fixture's settings.
    qor::Settings unwritable = settings;
    // A path under a plain file can never be written.
    ASSERT_THROW(unwritable.save((blocked / "config.json").string()), std::exception);
    const dz::test::LogCapture log("Window");

    // The press still counts as handled and the window still switches; the failed save shows only
    // in the error log.
    EXPECT_TRUE(dz::FullscreenSwitch::handle(window, pressed(sf::Keyboard::F11), &unwritable));
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_FALSE(log.at("error").empty()) << log.text();
}

} // namespace
