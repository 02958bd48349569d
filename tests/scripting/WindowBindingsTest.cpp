/*
 * Checks what scripts can do with modal windows. A Lua chunk makes and changes a window through
 * the scene, and the test looks at the same window from C++, or sends it keys and lets a script
 * ask for the outcome. The fixture's world supplies the Lua state, the scene, the player and the
 * item factory. Wrong receivers, wrong arguments, a missing font and a screen that is not the game
 * window must come back as script errors.
 */
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "support/SfmlPrinters.hpp"
#include "ui/InventoryWindow.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"

namespace {

class WindowBindings : public ::testing::Test {
protected:
    // Gives the window behind a Lua global, so that C++ sees the very object the script changes.
    // The pointer shares ownership and keeps the window alive while it is held; callers that look
    // inside assert first that it is not null.
    template <typename Window>
    std::shared_ptr<Window> window(const std::string& name, const char* type)
    {
        return world.global<Window>(name, type);
    }

    dz::test::LuaApiWorld world;
};

TEST_F(WindowBindings, CreateModalMakesTheKindOfWindowAsked)
{
    // Numeric text is converted, so "2" makes the options window, while 2.5 is no whole number and
    // falls back to the default kind. Numbers outside 0 to 3 give nil instead of a window.
    world.script(R"(
        local kinds = {
            {ModalType.Default, "ModalWindow"}, {ModalType.Messages, "MessagesWindow"},
            {ModalType.Options, "OptionsWindow"}, {ModalType.Inventory, "InventoryWindow"},
            {"2", "OptionsWindow"}, {2.5, "ModalWindow"},
        }
        for _, kind in ipairs(kinds) do
            expect(getmetatable(scene:createModal(kind[1])).__name, kind[2], "window of type " .. tostring(kind[1]))
        end
        for _, outside in ipairs({4, -1, 1000}) do
            expect(scene:createModal(outside), nil, "window of type " .. outside)
        end)");
}

TEST_F(WindowBindings, TheSecondOfTwoOptionsIsSelectionOne)
{
    world.script(R"(
        chooser = scene:createModal(ModalType.Options)
        chooser:setText("Which way?")
        chooser:addOption("Left")
        chooser:addOption("Right"))");
    const auto chooser = window<dz::OptionsWindow>("chooser", dz::lua::OptionsWindowType);
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->getOptions().size(), 2u);
    EXPECT_EQ(chooser->getOptions()[1]->getString().toAnsiString(), "   Right");
    EXPECT_EQ(chooser->getText().getString().toAnsiString(), "Which way?");

    // Options count from 0 and the first is selected at the start, so one Down leads to index 1.
    chooser->poll(dz::test::keyPressed(sf::Keyboard::Down));
    chooser->poll(dz::test::keyPressed(sf::Keyboard::Enter));
    world.script("expect(chooser:getSelection(), 1, 'selection after confirming the second option')");
    // Lua holds 1 and 1.0 equal, so the kind of number needs a check of its own.
    world.script("expect(math.type(chooser:getSelection()), 'integer', 'the selection is an index')");
    chooser->poll(dz::test::keyPressed(sf::Keyboard::Escape));
    world.script("expect(chooser:getSelection(), nil, 'selection after Escape')");
}

TEST_F(WindowBindings, ExecRunsTheWindowUntilTheKeyboardDismissesIt)
{
    // exec needs a parent that draws on the game window, so the global scene is replaced by one
    // made for this window.
    dz::test::KeyboardWindow game(world.window.resources);
    world.pushScene(*world.makeScene(game.window));
    lua_setglobal(world.L, "scene");
    world.script(R"(
        chooser = scene:createModal(ModalType.Options)
        chooser:addOption("Stay")
        chooser:addOption("Go"))");

    // The keys are ordered before exec is called, since exec does not return until the window is
    // dismissed.
    game.press("Down Return");
    world.script("chooser:exec()");
    game.done();
    world.script("expect(chooser:getSelection(), 1, 'the option confirmed on the keyboard')");

    // The same window runs a second time, and Escape must wipe the 1 left by the first run.
    game.press("Escape");
    world.script("chooser:exec()");
    game.done();
    world.script("expect(chooser:getSelection(), nil, 'no choice after Escape')");
}

TEST_F(WindowBindings, SizeAndAlignmentMoveTheBox)
{
    world.script("box = scene:createModal(ModalType.Default)");
    const auto box = window<dz::ModalWindow>("box", dz::lua::ModalWindowType);
    ASSERT_NE(box, nullptr);
    struct Case {
        std::string chunk;
        sf::Vector2f size;
        sf::Vector2f position;
    };
    // The rows build on one another: each starts from the box the row before left. The numbers fit
    // a screen of 1280 by 720 with a margin of 25. Width 400 gives x = (1280 - 400) / 2 = 440;
    // height 250 gives y = (720 - 250) / 2 = 235 in the centre and 720 - 250 - 25 = 445 at the
    // bottom. Text that is no number counts as 0, which puts x at 640.
    const std::vector<Case> cases{
        {"box:setAlignment(ModalAlignment.Center)", {832.f, 175.f}, {224.f, 272.5f}},
        {"box:setWidth(400)", {400.f, 175.f}, {440.f, 272.5f}},
        {"box:setHeight('250')", {400.f, 250.f}, {440.f, 235.f}},
        {"box:setAlignment(ModalAlignment.Top)", {400.f, 250.f}, {440.f, 25.f}},
        {"box:setAlignment(7)", {400.f, 250.f}, {440.f, 25.f}},
        {"box:setAlignment(2^40 // 1)", {400.f, 250.f}, {440.f, 25.f}},
        {"box:setAlignment(-2)", {400.f, 250.f}, {440.f, 25.f}},
        {"box:setAlignment(ModalAlignment.Bottom)", {400.f, 250.f}, {440.f, 445.f}},
        {"box:setAlignment(1.5)", {400.f, 250.f}, {440.f, 25.f}}, // no whole number: Top
        {"box:setWidth('wide')", {0.f, 250.f}, {640.f, 25.f}},
    };
    for (const auto& [chunk, size, position] : cases) {
        SCOPED_TRACE(chunk);
        world.script(chunk);
        EXPECT_EQ(box->getBox().getSize(), size);
        EXPECT_EQ(box->getBox().getPosition(), position);
        EXPECT_EQ(box->getBorder().getPosition(), position);
    }
}

TEST_F(WindowBindings, EveryKindOfWindowTakesTheSharedMethods)
{
    world.script(R"(
        windows = {}
        for kind = ModalType.Default, ModalType.Inventory do
            local window = scene:createModal(kind)
            window:setText("kind " .. kind)
            window:setWidth(500)
            window:setHeight(300)
            window:setAlignment(ModalAlignment.Top)
            windows[kind + 1] = window
        end)");
    // Leaves the table at stack index 1, where the loop reads it. Each round pops its own window
    // again, so the index stays right.
    lua_getglobal(world.L, "windows");
    const char* types[] = {dz::lua::ModalWindowType, dz::lua::MessagesWindowType, dz::lua::OptionsWindowType,
                           dz::lua::InventoryWindowType};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        lua_rawgeti(world.L, 1, kind + 1);
        const auto* object = dz::lua::testObject(world.L, -1, types[kind]);
        ASSERT_NE(object, nullptr);
        // Each kind was pushed as its own type; read it back as that type.
        const dz::ModalWindow* shown = nullptr;
        // The shared pointer from share is gone at the end of each statement. The raw pointer
        // stays good because the windows table still holds the window.
        switch (kind) {
        case 0:
            shown = object->share<dz::ModalWindow>().get();
            break;
        case 1:
            shown = object->share<dz::MessagesWindow>().get();
            break;
        case 2:
            shown = object->share<dz::OptionsWindow>().get();
            break;
        default:
            shown = object->share<dz::InventoryWindow>().get();
            break;
        }
        EXPECT_EQ(shown->getText().getString().toAnsiString(), "kind " + std::to_string(kind));
        EXPECT_EQ(shown->getBox().getSize(), sf::Vector2f(500.f, 300.f));
        EXPECT_EQ(shown->getBox().getPosition(), sf::Vector2f(390.f, 25.f));
        lua_pop(world.L, 1);
    }
    lua_settop(world.L, 0);
}

TEST_F(WindowBindings, AMessagesWindowShowsTheFirstOfItsMessages)
{
    world.script(R"(
        pager = scene:createModal(ModalType.Messages)
        pager:pushMessage("Welcome to Zarvello")
        pager:pushMessage(2))");
    const auto pager = window<dz::MessagesWindow>("pager", dz::lua::MessagesWindowType);
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getText().getString().toAnsiString(), "Welcome to Zarvello");
    // The number 2 is taken as text, and showing the first message does not take it out of the
    // queue.
    EXPECT_EQ(pager->getMessages(), (std::deque<std::string>{"Welcome to Zarvello", "2"}));
}

TEST_F(WindowBindings, TheInventoryWindowListsThePlayersItems)
{
    world.player->addItem(world.factory->createItem("apple"));
    world.player->addItem(world.factory->createItem("key"));
    world.player->addItem(world.factory->createItem("apple"));
    world.script(R"(
        bag = scene:createModal(ModalType.Inventory)
        expect(bag:getDebug(), false, "debug starts off"))");
    const auto bag = window<dz::InventoryWindow>("bag", dz::lua::InventoryWindowType);
    ASSERT_NE(bag, nullptr);
    // Asks for the options afresh at each call, because setDebug changes their labels.
    const auto labels = [&bag] {
        std::vector<std::string> result;
        for (const auto& option : bag->getOptions()) {
            result.push_back(option->getString().toAnsiString());
        }
        return result;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"   Apple x 2", "   Key x 1"}));

    world.script("bag:setDebug(true) expect(bag:getDebug(), true, 'debug on')");
    EXPECT_EQ(labels(), (std::vector<std::string>{"   Apple (apple) x 2", "   Key (key) x 1"}));
    world.script("bag:setDebug(nil) expect(bag:getDebug(), false, 'debug off')");
    EXPECT_EQ(labels(), (std::vector<std::string>{"   Apple x 2", "   Key x 1"}));

    bag->poll(dz::test::keyPressed(sf::Keyboard::Down));
    bag->poll(dz::test::keyPressed(sf::Keyboard::Space));
    world.script("expect(bag:getSelection(), 1, 'the key was chosen')");
}

TEST_F(WindowBindings, WindowMethodsNeedAWindowOfTheirKind)
{
    world.script(R"(
        plain = scene:createModal(ModalType.Default)
        options = scene:createModal(ModalType.Options)
        pager = scene:createModal(ModalType.Messages)
        key = ItemFactory.createItem("key"))");
    struct Case {
        std::string chunk;
        std::string message;
    };
    // Scripts have no debug library; the test hands them the registry.
    lua_pushvalue(world.L, LUA_REGISTRYINDEX);
    lua_setglobal(world.L, "registry");
    // With a dot the first argument is the window itself, so a method can be handed a wrong one.
    // With a colon Lua's message does not count the window, so #1 is the argument after it. No
    // inventory window exists here, so setDebug is fetched from the metatable registered under
    // that name.
    const std::vector<Case> cases{
        {"plain.setText(key, 'hello')", "(ModalWindow expected, got Item)"},
        {"plain.exec(player)", "(ModalWindow expected, got Player)"},
        {"plain.setAlignment(42, 1)", "(ModalWindow expected, got number)"},
        {"options.addOption(plain, 'x')", "(OptionsWindow expected, got ModalWindow)"},
        {"options.getSelection(pager)", "(OptionsWindow expected, got MessagesWindow)"},
        {"pager.pushMessage(options, 'x')", "(MessagesWindow expected, got OptionsWindow)"},
        {"registry.InventoryWindow.__index.setDebug(options, true)",
         "(InventoryWindow expected, got OptionsWindow)"},
        {"options:addOption({})", "bad argument #1 to 'addOption' (string expected, got table)"},
        {"plain:setText(nil)", "bad argument #1 to 'setText' (string expected, got nil)"},
        {"pager:pushMessage(true)", "bad argument #1 to 'pushMessage' (string expected, got boolean)"},
    };
    for (const auto& [chunk, message] : cases) {
        SCOPED_TRACE(chunk);
        const auto error = world.scriptError(chunk);
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(WindowBindings, AWindowIsFreedWithItsLastReference)
{
    world.script("held = scene:createModal(ModalType.Options)");
    // The shared pointer returned here ends with the statement and the weak one keeps nothing
    // alive, so the window lives by the global held alone.
    std::weak_ptr<dz::OptionsWindow> watch = window<dz::OptionsWindow>("held", dz::lua::OptionsWindowType);
    world.collectGarbage();
    EXPECT_FALSE(watch.expired());
    world.script("held = nil");
    world.collectGarbage();
    EXPECT_TRUE(watch.expired());
}

TEST_F(WindowBindings, AWindowWithoutItsFontIsAScriptError)
{
    // Removed before this world has made a window, so the error must come from createModal and not
    // from a later draw.
    boost::filesystem::remove(world.window.folder / "fonts/mono_bold.ttf");
    const auto error = world.scriptError("scene:createModal(ModalType.Default)");
    EXPECT_NE(error.find("could not load modal window font"), std::string::npos) << error;
}

TEST_F(WindowBindings, ExecOverAScreenThatIsNotTheGameWindowIsAScriptError)
{
    // This is the world's own scene, not one made for a game window. Creating a window on it
    // works, so the error comes from exec.
    const auto error = world.scriptError("scene:createModal(ModalType.Default):exec()");
    EXPECT_NE(error.find("a modal window needs a parent that draws on the game window"), std::string::npos) << error;
}

} // namespace
