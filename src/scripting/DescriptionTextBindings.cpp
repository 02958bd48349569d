// The scripts' "DescriptionText" objects: the caption box of a scene.

#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "ui/DescriptionText.hpp"

#include <string>

namespace dz {

namespace {

// A script's colon call passes the object as argument 1, so the method's own arguments start at 2.
DescriptionText& self(lua_State* L)
{
    return lua::objectArgument<DescriptionText>(L, 1, lua::DescriptionTextType);
}

int DescriptionText_getText(lua_State* L)
{
    const std::string text = self(L).text();
    // Passing the length keeps text with embedded zero bytes whole; Lua copies the bytes, so the
    // local string may end here.
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int DescriptionText_setText(lua_State* L)
{
    auto& caption = self(L);
    caption.setMessage(lua::textArgument(L, 2, "DescriptionText:setText"));
    return 0;
}

} // namespace

const luaL_Reg DescriptionText::LuaMethods[] = {
    {"getText", lua::protect<&DescriptionText_getText>},
    {"setText", lua::protect<&DescriptionText_setText>},
    {nullptr, nullptr},
};

// Hands over a plain address, not a share as items do, so a script holding the object does not
// keep the caption alive.
void pushDescriptionText(lua_State* L, DescriptionText& text)
{
    lua::pushAddress(L, lua::DescriptionTextType, &text);
}

} // namespace dz
