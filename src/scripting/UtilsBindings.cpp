// The scripts' table Utils: the browser, and the message box and yes/no
// question a script shows over its scene.

#include "core/Platform.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"

#include <string>

namespace dz {

namespace {

int Utils_openUrl(lua_State* L)
{
    openBrowser(lua::stringArgument(L, 1));
    return 0;
}

int Utils_showModal(lua_State* L)
{
    auto& scene = sceneScreen(L, 1);
    showModal(L, scene, lua::textArgument(L, 2, "Utils.showModal"));
    return 0;
}

int Utils_showYesNo(lua_State* L)
{
    auto& scene = sceneScreen(L, 1);
    const bool yes = showYesNo(L, scene, lua::textArgument(L, 2, "Utils.showYesNo"));
    lua_pushboolean(L, yes ? 1 : 0);
    return 1;
}

} // namespace

const luaL_Reg Utils_LuaMethods[] = {
    {"openUrl", lua::protect<&Utils_openUrl>},
    {"showModal", lua::protect<&Utils_showModal>},
    {"showYesNo", lua::protect<&Utils_showYesNo>},
    {nullptr, nullptr},
};

void showModal(lua_State* L, Screen& parent, const std::string& text)
{
    // The window can live in this function because runWindow returns only once it has been
    // dismissed.
    ModalWindow window(parent);
    window.setText(text);
    runWindow(L, window);
}

bool showYesNo(lua_State* L, Screen& parent, const std::string& text)
{
    OptionsWindow window(parent);
    window.setText(text);
    // "Yes" has to be added first: selections count from 0, so "Yes" is 0 and "No" is 1, and the
    // result below is a comparison with 0.
    window.addOption("Yes");
    window.addOption("No");
    runWindow(L, window);
    // The selection may be empty, and an empty one is not equal to 0, so a question left without a
    // choice counts as "No".
    return window.getSelection() == 0u;
}

} // namespace dz
