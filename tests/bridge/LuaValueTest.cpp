/*
 * Pins down how a LuaValue is read back into a C++ type. One test asks for a type that the Lua tag
 * contradicts and compares the exact message; the other gives a fitting tag with a payload of
 * another C++ type, which must end in a bad cast.
 */
#include "bridge/LuaValue.hpp"

#include <functional>

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

using dz::GetLuaValue;
using dz::LuaValue;

TEST(LuaValue, GetLuaValueRefusesOtherTypes)
{
    const LuaValue flag{LUA_TBOOLEAN, true};
    const LuaValue number{LUA_TNUMBER, 1.5F};
    const LuaValue text{LUA_TSTRING, std::string("x")};
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {"number as bool", [&] { GetLuaValue<bool>(number); }, "Lua valid is not a boolean"},
        {"bool as number", [&] { GetLuaValue<float>(flag); }, "Lua valid is not a number"},
        {"text as number", [&] { GetLuaValue<float>(text); }, "Lua valid is not a number"},
        {"bool as text", [&] { GetLuaValue<std::string>(flag); }, "Lua valid is not a string"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        try {
            each.read();
            // Reached only when the read threw nothing.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
    EXPECT_TRUE(GetLuaValue<bool>(flag));
    EXPECT_FLOAT_EQ(GetLuaValue<float>(number), 1.5F);
    EXPECT_EQ(GetLuaValue<std::string>(text), "x");
}

TEST(LuaValue, PayloadOfTheWrongTypeIsABadCast)
{
    // The payload must be a float, as in 1.5F above: any_cast demands the exact type and converts
    // nothing.
    EXPECT_THROW(GetLuaValue<float>(LuaValue{LUA_TNUMBER, 1.5}), boost::bad_any_cast) << "a double is not a result";
    EXPECT_THROW(GetLuaValue<bool>(LuaValue{LUA_TBOOLEAN, 1}), boost::bad_any_cast);
}

} // namespace
