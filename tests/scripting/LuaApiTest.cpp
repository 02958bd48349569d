/*
 * Checks the Lua environment that scripts are given: its libraries and loaders, the engine
 * pointers in the registry, the global tables and metatables, and how a failing callback ends.
 * LuaApiWorld sets up the interpreter in its constructor and defines the expect function that the
 * chunks call. What a script can see is tested in Lua; registry slots, metatables and C function
 * pointers are read through the C API, which clears the stack afterwards so that the next lookup
 * starts from an empty one.
 */
#include "scripting/LuaApi.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/ResourceManager.hpp"
#include "scripting/LuaApiTestSupport.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaRegistry.hpp"
#include "support/LogCapture.hpp"

namespace {

using dz::lua::RegistrySlot;

class LuaApi : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

TEST(LuaApiInit, AnnouncesItselfOnTheLuaLogger)
{
    // The capture comes before the world because the line is logged while the world is being
    // constructed; the fixture's world would already have written it.
    dz::test::LogCapture lua("Lua");
    dz::test::LuaApiWorld world;
    EXPECT_EQ(lua.at("info"), std::vector<std::string>{"initializing Lua subsystem"});
}

TEST_F(LuaApi, OpensTheScriptLibrariesAndReplacesRequire)
{
    // A missing global reads as nil, so expecting nil proves absence. The pcall stands in the
    // middle of an argument list and is cut to its first result, the success flag: false means
    // setmetatable refused the __gc field.
    world.script(R"(
        expect(string.format("%d-%s", 4, "x"), "4-x", "string library")
        expect(math.floor(2.5), 2, "math library")
        expect(type(table.insert), "function", "table library")
        expect(type(os.time), "function", "os library")
        expect(os.execute, nil, "os.execute")
        expect(os.exit, nil, "os.exit")
        expect(io, nil, "io library")
        expect(debug, nil, "debug library")
        expect(package, nil, "package library")
        expect(dofile, nil, "dofile")
        expect(loadfile, nil, "loadfile")
        expect(pcall(setmetatable, {}, {__gc = print}), false, "a finaliser"))");
    lua_getglobal(world.L, "require");
    // lua_tocfunction gives null for anything but a C function, so a missing or Lua-written
    // require fails here too.
    EXPECT_EQ(lua_tocfunction(world.L, -1), &dz::dz_lua_require);
    lua_settop(world.L, 0);
}

TEST_F(LuaApi, RequireReadsFromTheRegisteredResourceFolder)
{
    // The file lies under lua/ but is required without that prefix, extension included. Its
    // function is a global, so it can be called without using a return value from require.
    world.window.folder.write("lua/helpers.lua", "function double(x) return 2 * x end");
    world.script(R"(
        require("helpers.lua")
        expect(double(21), 42, "a function defined by a required file"))");
}

TEST_F(LuaApi, RegistryHoldsItemFactoryAndResourcesInThatOrder)
{
    const int factory = dz::lua::registryReference(world.L, RegistrySlot::ItemFactory);
    const int resources = dz::lua::registryReference(world.L, RegistrySlot::ResourceManager);
    // luaL_ref hands out rising numbers as long as no slot has been freed, so the smaller
    // reference was made first.
    EXPECT_LT(factory, resources);
    for (const auto& [reference, address] : {std::pair{factory, static_cast<void*>(world.factory.get())},
                                             std::pair{resources, static_cast<void*>(&world.window.resources)}}) {
        SCOPED_TRACE(reference);
        // Light userdata is a bare address that Lua neither owns nor collects, so the world has to
        // keep both objects alive while scripts run.
        ASSERT_EQ(lua_rawgeti(world.L, LUA_REGISTRYINDEX, reference), LUA_TLIGHTUSERDATA);
        EXPECT_EQ(lua_touserdata(world.L, -1), address);
        lua_settop(world.L, 0);
    }

    // They were the interpreter's first references: any later one comes after them.
    lua_pushboolean(world.L, 1);
    // luaL_ref reuses freed slots first, so a gap left before these two references would show up
    // here as a smaller number.
    const int later = luaL_ref(world.L, LUA_REGISTRYINDEX);
    EXPECT_GT(later, resources);
    luaL_unref(world.L, LUA_REGISTRYINDEX, later);
}

TEST_F(LuaApi, GlobalTablesHoldTheirFunctions)
{
    world.script(R"(
        local expected = {
            [Audio.Music] = {"cache", "play", "stop", "pause"},
            [Audio.Sound] = {"cache", "play", "stop", "pause"},
            [ItemFactory] = {"createItem"},
            [Utils] = {"openUrl", "showModal", "showYesNo"},
            [Log] = {"trace", "debug", "info", "warn", "error", "critical"},
        }
        for functions, names in pairs(expected) do
            for _, name in ipairs(names) do
                expect(type(functions[name]), "function", name)
            end
        end)");
}

TEST_F(LuaApi, EveryObjectTypeHasItsMetatableAndMethods)
{
    struct Case {
        const char* type;
        std::vector<std::string> methods;
    };
    const std::vector<std::string> window{"exec", "setText", "setHeight", "setWidth", "setAlignment"};
    // Appends the shared window methods to a kind's own: for OptionsWindow, two names and the five
    // shared ones make seven.
    const auto with = [&window](std::vector<std::string> own) {
        own.insert(own.end(), window.begin(), window.end());
        return own;
    };
    const std::vector<Case> cases{
        {"Scene", {}},
        {"Player",
         {"getBalance", "setBalance", "getHealth", "setHealth", "addItem", "hasItem", "hasItemByName", "removeItem",
          "removeItemByName", "setPosition", "getPosition", "setBaseState"}},
        {"DescriptionText", {"getText", "setText"}},
        {"Item",
         {"id", "name", "description", "obtainable", "setObtainable", "setBaseState", "interruptState",
          "queueState"}},
        {"Zone", {"getName"}},
        {"ModalWindow", window},
        {"MessagesWindow", with({"pushMessage"})},
        {"OptionsWindow", with({"addOption", "getSelection"})},
        {"InventoryWindow", with({"setDebug", "getDebug", "getSelection"})},
    };
    lua_State* L = world.L;
    for (const auto& [type, methods] : cases) {
        SCOPED_TRACE(type);
        // This has to stop the test on failure: the field lookup below would raise a Lua error on
        // nil, outside any protected call, and abort the program.
        ASSERT_EQ(luaL_getmetatable(L, type), LUA_TTABLE);
        EXPECT_EQ(lua_getfield(L, -1, "__gc"), LUA_TFUNCTION);
        lua_pop(L, 1);
        // The methods sit in a table of their own, which holds no metamethod.
        ASSERT_EQ(lua_getfield(L, -1, "__index"), LUA_TTABLE);
        // The methods table is at -1 and the metatable at -2. A metatable serving as its own
        // __index would let scripts read __gc as an ordinary field of an object.
        EXPECT_FALSE(lua_rawequal(L, -1, -2));
        for (const auto& metamethod : {"__gc", "__index", "__metatable", "__name"}) {
            EXPECT_EQ(lua_getfield(L, -1, metamethod), LUA_TNIL) << metamethod;
            lua_pop(L, 1);
        }
        for (const auto& method : methods) {
            EXPECT_EQ(lua_getfield(L, -1, method.c_str()), LUA_TFUNCTION) << method;
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
    }
    // Methods belong to their own kind of window only.
    // Scripts have no debug library; the test hands them the registry.
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setglobal(L, "registry");
    // The exec line is the counter-check: it shows that the nils come from absent methods, not
    // from looking in the wrong table.
    world.script(R"(
        local plain = registry["ModalWindow"].__index
        expect(plain.addOption, nil, "addOption of a plain window")
        expect(plain.pushMessage, nil, "pushMessage of a plain window")
        expect(plain.exec ~= nil, true, "exec of a plain window")
        expect(registry["OptionsWindow"].__index.setDebug, nil, "setDebug of an options window"))");
}

TEST_F(LuaApi, EveryLoaderScriptsCanReachLoadsTextOnly)
{
    // The raw string needs the lua delimiter because the refusal text contains a bracket followed
    // by a quote, which would end a plain one. Whatever mode is asked for, even "b", the message
    // names mode 't'. The reader returns the whole chunk once and then nil to end the input; it
    // clears compiled on the way, so it has to be the last use of it.
    world.script(R"lua(
        local compiled = string.dump(function() return 1 end)
        local refusal = "attempt to load a binary chunk (mode is 't')"
        for _, mode in ipairs({"b", "bt", "t"}) do
            local chunk, message = load(compiled, "compiled", mode)
            expect(chunk, nil, "load with mode " .. mode)
            expect(message, refusal, "load's message with mode " .. mode)
        end
        expect(load(compiled), nil, "load without a mode")
        expect(select(2, load(function() local part = compiled compiled = nil return part end)), refusal,
               "load from a reader")
        -- The loaders of files are not there at all: scripts use require.
        expect(loadfile, nil, "loadfile")
        expect(dofile, nil, "dofile"))lua");
}

TEST_F(LuaApi, TheLoaderKeepsItsOtherArguments)
{
    // The "=" makes Lua take the rest as the chunk's name unchanged, so the message starts with
    // the six characters "named:". The last reader hands over "return ", "'read" and "er'", which
    // join to return 'reader', and then nil from the emptied table.
    world.script(R"lua(
        x = "global x"
        expect(load("return x")(), "global x", "load sees the globals")
        expect(load("return x", "=named", "bt", {x = "own x"})(), "own x", "load with an environment")
        local _, message = load("return +", "=named")
        expect(message:sub(1, 6), "named:", "load's chunk name")
        -- An environment given as nil is an environment: the chunk sees no globals.
        local ran = pcall(load("return x", "=empty", "t", nil))
        expect(ran, false, "load with a nil environment")
        local parts = {"return ", "'read", "er'"}
        expect(load(function() return table.remove(parts, 1) end)(), "reader", "load from a reader"))lua");
}

TEST_F(LuaApi, WindowKindsAndAlignmentsAreNumbers)
{
    // In Lua 1 == 1.0 holds, so comparing values would let a float pass; math.type tells the two
    // apart.
    world.script(R"(
        expect(ModalAlignment.Center, 1, "ModalAlignment.Center")
        expect(ModalType.Inventory, 3, "ModalType.Inventory")
        local values = {
            {ModalType.Default, 0}, {ModalType.Messages, 1}, {ModalType.Options, 2}, {ModalType.Inventory, 3},
            {ModalAlignment.Top, 0}, {ModalAlignment.Center, 1}, {ModalAlignment.Bottom, 2},
        }
        for index, pair in ipairs(values) do
            expect(pair[1], pair[2], "constant " .. index)
            expect(math.type(pair[1]), "integer", "type of constant " .. index)
        end)");
}

TEST_F(LuaApi, ScriptErrorsFromTheEngineEndTheCallbackAndAreLogged)
{
    // A scene script as content authors write it: its callback hands the
    // player something that is not an item.
    world.window.folder.write("lua/street.lua", R"(
        function onEnter(scene)
            player:addItem("a cup of tea")
            Log.info("not reached")
        end
        function onExit(scene)
            Log.info("still running")
        end)");
    dz::test::LogCapture lua("Lua");
    dz::test::LogCapture script("LuaScript");
    // Without a loaded script the failure expected from onEnter could come from a missing
    // function, so the test stops here if loading fails.
    ASSERT_TRUE(dz::loadSceneScript(world.L, "street", world.window.resources.getFilename("lua/street.lua")));
    EXPECT_FALSE(dz::CallLuaFunction(world.L, "onEnter", "street", {}).has_value());
    // The size is asserted first because the lines below index element 0.
    ASSERT_EQ(lua.at("error").size(), 1u);
    EXPECT_NE(lua.at("error")[0].find("error running lua function 'onEnter': "), std::string::npos);
    EXPECT_NE(lua.at("error")[0].find("bad argument #1 to 'addItem' (Item expected, got string)"), std::string::npos)
        << lua.at("error")[0];
    EXPECT_TRUE(world.player->getInventory().empty());

    // A second callback shows that the interpreter still works after the error. The info lines
    // then hold this one alone, which also proves that onEnter stopped at addItem.
    EXPECT_TRUE(dz::CallLuaFunction(world.L, "onExit", "street", {}).has_value());
    EXPECT_EQ(script.at("info"), std::vector<std::string>{"still running"});
    // Both the failed and the successful call have to leave the stack empty, or leftovers would
    // pile up with each callback.
    EXPECT_EQ(lua_gettop(world.L), 0);
}

} // namespace
