/*
 * Turns the values a script passes into C++ values. Numbers, integers and booleans convert without
 * failing, texts are shortened to a limit, and a value of the wrong kind for a text or object
 * throws ArgumentError. Objects pass through objectAddress, which checks the type first and then
 * that the object still exists.
 */
#include "scripting/ScriptArguments.hpp"

#include "core/Logging.hpp"
#include "world/Item.hpp"

#include <fmt/format.h>

namespace dz::lua {

lua_Number numberArgument(lua_State* L, int argument)
{
    return lua_tonumber(L, argument);
}

lua_Integer integerArgument(lua_State* L, int argument)
{
    return lua_tointeger(L, argument);
}

bool booleanArgument(lua_State* L, int argument)
{
    // Unlike in C++, 0 and an empty text count as true; a missing argument is false.
    return lua_toboolean(L, argument) != 0;
}

std::size_t cutLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text.size();
    }
    // text[length] is the first byte left out. With limit 4 and "abcé" (5 bytes), text[4] is the
    // second byte of "é", so length drops to 3 and "abc" is kept.
    std::size_t length = limit;
    // Step back over the continuation bytes (10xxxxxx) of a character the
    // limit would split; a character is at most four bytes long.
    constexpr unsigned char ContinuationMask = 0xC0;
    constexpr unsigned char Continuation = 0x80;
    for (int step = 0; step < 3 && length > 0; ++step) {
        if ((static_cast<unsigned char>(text[length]) & ContinuationMask) != Continuation) {
            break;
        }
        --length;
    }
    return length;
}

std::string textArgument(lua_State* L, int argument, std::string_view function, std::size_t limit)
{
    std::size_t length = 0;
    // A number is accepted too, 12 becoming "12". The length is taken separately because a Lua
    // string may contain zero bytes.
    const char* text = lua_tolstring(L, argument, &length);
    if (text == nullptr) {
        throw ArgumentError::type(argument, "string");
    }
    const std::string_view given(text, length);
    const std::size_t kept = cutLength(given, limit);
    if (kept < length) {
        log::initializeLogger("Lua")->error(
            "script error in {}: a text of {} bytes was cut to {} (a script can hand the game at most {} bytes)",
            function, length, kept, limit);
    }
    return std::string(given.substr(0, kept));
}

void* objectAddress(lua_State* L, int argument, const char* typeName)
{
    const ScriptObject* object = testObject(L, argument, typeName);
    if (object == nullptr) {
        throw ArgumentError::type(argument, typeName);
    }
    void* address = object->get();
    if (address == nullptr) {
        throw ArgumentError::message(argument, fmt::format("{} no longer exists", typeName));
    }
    return address;
}

std::shared_ptr<Item> sharedItemArgument(lua_State* L, int argument)
{
    // Called only for its checks: once it returns, testObject on the next line cannot give null.
    objectAddress(L, argument, ItemType);
    auto item = testObject(L, argument, ItemType)->share<Item>();
    if (!item) {
        throw ArgumentError::message(argument, "Item cannot be kept: it is not shared with scripts");
    }
    return item;
}

} // namespace dz::lua
