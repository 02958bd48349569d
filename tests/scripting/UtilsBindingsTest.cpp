/*
 * Runs Lua chunks against the Utils functions: one opens an address in a browser, two show a
 * dialog over a scene. The browser test puts a shell script in front of the real launcher on PATH
 * and reads back the file it wrote. The dialog tests set up the key presses first, because the Lua
 * call does not return until the dialog is answered; the order is press, script, done. Wrong
 * arguments are checked by searching the text of the script error.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "support/TempDir.hpp"

namespace {

class UtilsBindings : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

// Puts a browser launcher of our own first on the search path: it writes the
// address it was given into a file of the temp folder.
class FakeLauncher {
public:
    // A null from getenv is replaced by an empty string, since a std::string cannot be built from
    // a null pointer.
    FakeLauncher() : savedPath(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")
    {
        const auto opened = (folder / "opened.txt").string();
        // The script writes to a .part file and then renames it, so opened.txt only appears once
        // it is complete; opened() waits for the name to exist and would otherwise read half an
        // address. The '%s' format prints the argument as it is, with no line break added.
        const auto launcher = folder.write(
            "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + ".part' && mv '" + opened + ".part' '" +
                                opened + "'\n");
        boost::filesystem::permissions(launcher, boost::filesystem::owner_all);
        // The old path stays behind the new folder, because the script itself still has to find
        // mv.
        setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    ~FakeLauncher() { setenv("PATH", savedPath.c_str(), 1); }
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    // The address the launcher received, once it has run (empty if it did not within a few seconds).
    std::string opened() const
    {
        const auto file = folder / "opened.txt";
        // At most 250 waits of 20 ms, so five seconds, for a launcher that is still running when
        // the script has returned.
        for (int attempt = 0; attempt < 250 && !boost::filesystem::exists(file); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return boost::filesystem::exists(file) ? folder.read("opened.txt") : "";
    }

    dz::test::TempDir folder;

private:
    std::string savedPath;
};

TEST_F(UtilsBindings, OpenUrlHandsTheAddressToTheBrowserAsItIs)
{
    FakeLauncher launcher;
    // Holds characters a shell would act on: a semicolon, an ampersand, both kinds of quote, a
    // space and a command substitution. Had a shell expanded the address, touch would have left a
    // file named pwned in the working folder, which the last check looks for.
    const std::string address = "https://example.org/?q=a;b&c=$(touch pwned)' \"x\"";
    // Handed over as a global rather than pasted into the chunk, so its quotes need no Lua
    // escaping.
    lua_pushlstring(world.L, address.data(), address.size());
    lua_setglobal(world.L, "address");
    world.script("Utils.openUrl(address)");
    EXPECT_EQ(launcher.opened(), address);
    EXPECT_FALSE(boost::filesystem::exists("pwned"));
}

TEST_F(UtilsBindings, OpenUrlNeedsText)
{
    const auto error = world.scriptError("Utils.openUrl({})");
    EXPECT_NE(error.find("bad argument #1 to 'openUrl' (string expected, got table)"), std::string::npos) << error;
}

TEST_F(UtilsBindings, DialogsNeedASceneAndText)
{
    struct Case {
        std::string chunk;
        std::string message;
    };
    // Two rows pass a wrong first argument and two a good scene with a wrong or absent second one,
    // so each argument's check is reached.
    for (const auto& [chunk, message] :
         {Case{"Utils.showModal(player, 'hi')", "bad argument #1 to 'showModal' (Scene expected, got Player)"},
          Case{"Utils.showYesNo('Quit?')", "bad argument #1 to 'showYesNo' (Scene expected, got string)"},
          Case{"Utils.showYesNo(scene, {})", "bad argument #2 to 'showYesNo' (string expected, got table)"},
          Case{"Utils.showModal(scene)", "bad argument #2 to 'showModal' (string expected, got no value)"}}) {
        SCOPED_TRACE(chunk);
        const auto error = world.scriptError(chunk);
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

class UtilsDialogs : public UtilsBindings {
protected:
    // Replaces the world's scene global with one that draws on a real window, which a dialog needs
    // in order to run. The window borrows the world's resources; as a member of the derived class
    // it is destroyed before the world.
    void SetUp() override
    {
        game = std::make_unique<dz::test::KeyboardWindow>(world.window.resources);
        world.pushScene(*world.makeScene(game->window));
        lua_setglobal(world.L, "scene");
    }

    std::unique_ptr<dz::test::KeyboardWindow> game;
};

TEST_F(UtilsDialogs, ShowYesNoIsTrueOnlyForYes)
{
    struct Case {
        std::string keys;
        bool answer;
    };
    // The highlight starts on yes. One Down moves it to no, a second wraps round to yes again, so
    // "Down Down space" answers true. Space confirms like Return, and Escape counts as no.
    for (const auto& [keys, answer] : {Case{"Return", true}, Case{"Down Return", false}, Case{"Escape", false},
                                       Case{"Down Down space", true}}) {
        SCOPED_TRACE(keys);
        game->press(keys);
        world.script(std::string("expect(Utils.showYesNo(scene, 'Leave the city?'), ") + (answer ? "true" : "false") +
                     ", 'answer')");
        game->done();
    }
    EXPECT_TRUE(game->window.isOpen());
}

TEST_F(UtilsDialogs, ShowModalWaitsUntilDismissed)
{
    // Space dismisses the box; the Down after it is the game's again.
    game->press("space Down");
    // The assignment to done is reached only when showModal has returned, so the expect below
    // shows that the script was resumed.
    world.script("Utils.showModal(scene, 'The bridge is closed.') done = true");
    game->done();
    world.script("expect(done, true, 'the script goes on after the box')");

    bool spaceForTheGame = false;
    bool downForTheGame = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!downForTheGame && std::chrono::steady_clock::now() < deadline) {
        sf::Event event;
        while (game->window.pollEvent(event)) {
            if (event.type == sf::Event::KeyPressed) {
                // The flags stay set once raised. Down was pressed after Space, so a Space left
                // over from the dialog would have been polled by the time the loop ends on Down.
                spaceForTheGame = spaceForTheGame || event.key.code == sf::Keyboard::Space;
                downForTheGame = downForTheGame || event.key.code == sf::Keyboard::Down;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(downForTheGame);
    EXPECT_FALSE(spaceForTheGame);
}

} // namespace
