// The scripts' window objects: "ModalWindow", "MessagesWindow",
// "OptionsWindow" and "InventoryWindow", made by the scene method createModal.

#include "scripting/LuaApi.hpp"
#include "core/Logging.hpp"
#include "scripting/LiveCount.hpp"
#include "scripting/ScriptArguments.hpp"
#include "ui/InventoryWindow.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/Player.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace dz {

namespace {

// Scripts open a window or two at a time; each holds a font and textures of
// its own, so a script making them without end is stopped at this many.
constexpr std::size_t ScriptWindowLimit = 64;
// A window pages through or lists no more than this many messages or
// options, and no more text than this in all: each one added lays them all
// out again.
constexpr std::size_t WindowEntryLimit = 100;
constexpr std::size_t WindowTextLimit = lua::TextLimit;

lua::LiveCount& scriptWindows()
{
    static lua::LiveCount count(ScriptWindowLimit);
    return count;
}

// Throws unless a window holding `held` entries with `heldText` characters
// in all can take one more of `added`.
void requireRoom(std::size_t held, std::size_t heldText, std::size_t added, const char* function, const char* what)
{
    if (held >= WindowEntryLimit) {
        throw std::runtime_error(
            fmt::format("{}: too many {} (a window holds at most {})", function, what, WindowEntryLimit));
    }
    if (heldText + added > WindowTextLimit) {
        throw std::runtime_error(fmt::format(
            "{}: too much text (a window holds at most {} characters of {} in all)", function, WindowTextLimit, what));
    }
}

// The window behind the object at `argument` if it is a `typeName` object.
// A window object always shares its window, so the address cannot be gone.
template <typename Window>
Window* windowOf(lua_State* L, int argument, const char* typeName)
{
    const lua::ScriptObject* object = lua::testObject(L, argument, typeName);
    // The cast from an untyped address is valid only if Window is the very class the object was
    // made with, so each type name must be paired here as it is in pushModal.
    return object == nullptr ? nullptr : static_cast<Window*>(object->get());
}

// Every window type answers the methods of the plain window.
ModalWindow& anyWindow(lua_State* L, int argument)
{
    // The type check compares metatables and knows nothing of C++ inheritance: an options window
    // object does not pass as a plain one. Hence each type is tried in turn, cast to its own class
    // and then converted to the base by the return.
    if (auto* window = windowOf<ModalWindow>(L, argument, lua::ModalWindowType)) {
        return *window;
    }
    if (auto* window = windowOf<MessagesWindow>(L, argument, lua::MessagesWindowType)) {
        return *window;
    }
    if (auto* window = windowOf<OptionsWindow>(L, argument, lua::OptionsWindowType)) {
        return *window;
    }
    if (auto* window = windowOf<InventoryWindow>(L, argument, lua::InventoryWindowType)) {
        return *window;
    }
    // Four types are accepted, but the error names only the plain window.
    throw lua::ArgumentError::type(argument, lua::ModalWindowType);
}

// An inventory window is an options window too: its selection is the item
// type chosen.
OptionsWindow& optionsWindow(lua_State* L, int argument)
{
    if (auto* window = windowOf<OptionsWindow>(L, argument, lua::OptionsWindowType)) {
        return *window;
    }
    // Needed although the class derives from OptionsWindow, because its script objects carry a
    // different type name.
    if (auto* window = windowOf<InventoryWindow>(L, argument, lua::InventoryWindowType)) {
        return *window;
    }
    throw lua::ArgumentError::type(argument, lua::OptionsWindowType);
}

MessagesWindow& messagesWindow(lua_State* L, int argument)
{
    if (auto* window = windowOf<MessagesWindow>(L, argument, lua::MessagesWindowType)) {
        return *window;
    }
    throw lua::ArgumentError::type(argument, lua::MessagesWindowType);
}

InventoryWindow& inventoryWindow(lua_State* L, int argument)
{
    if (auto* window = windowOf<InventoryWindow>(L, argument, lua::InventoryWindowType)) {
        return *window;
    }
    throw lua::ArgumentError::type(argument, lua::InventoryWindowType);
}

// Integers that are no alignment keep the box where it is; the ones too
// large for the window's alignment type stay no alignment rather than wrap
// around into one.
ModalWindow::Alignment alignmentArgument(lua_State* L, int argument)
{
    constexpr auto Largest = static_cast<lua_Integer>(std::numeric_limits<std::uint32_t>::max());
    lua_Integer value = lua::integerArgument(L, argument);
    // Without this check 4294967296 would wrap to 0 in the cast below. It becomes 4294967295
    // instead, and so does -1.
    if (value < 0 || value > Largest) {
        value = Largest;
    }
    return static_cast<ModalWindow::Alignment>(static_cast<std::uint32_t>(value));
}

int Modal_exec(lua_State* L)
{
    // The window object stays on the Lua stack as argument 1 during the run, so it cannot be
    // collected while it is shown.
    runWindow(L, anyWindow(L, 1));
    return 0;
}

// The pages a messages window keeps and lays out each time, in characters.
std::size_t pageText(const MessagesWindow& window)
{
    std::size_t held = 0;
    for (const auto& page : window.getPages()) {
        held += page.getSize();
    }
    return held;
}

int Modal_setText(lua_State* L)
{
    auto& window = anyWindow(L, 1);
    std::string text = lua::textArgument(L, 2, "ModalWindow:setText");
    // A messages window keeps every text it was given as a page.
    if (auto* pages = windowOf<MessagesWindow>(L, 1, lua::MessagesWindowType)) {
        requireRoom(pages->getPages().size(), pageText(*pages), text.size(), "MessagesWindow:setText", "pages");
    }
    window.setText(text);
    return 0;
}

int Modal_setHeight(lua_State* L)
{
    auto& window = anyWindow(L, 1);
    // A value that is not a number arrives as a height of 0; setWidth behaves the same way.
    window.setHeight(static_cast<float>(lua::numberArgument(L, 2)));
    return 0;
}

int Modal_setWidth(lua_State* L)
{
    auto& window = anyWindow(L, 1);
    window.setWidth(static_cast<float>(lua::numberArgument(L, 2)));
    return 0;
}

int Modal_setAlignment(lua_State* L)
{
    auto& window = anyWindow(L, 1);
    window.setAlignment(alignmentArgument(L, 2));
    return 0;
}

int MessagesWindow_pushMessage(lua_State* L)
{
    auto& window = messagesWindow(L, 1);
    std::string message = lua::textArgument(L, 2, "MessagesWindow:pushMessage");
    requireRoom(window.getPages().size(), pageText(window), message.size(), "MessagesWindow:pushMessage", "messages");
    window.pushMessage(message);
    return 0;
}

int OptionsWindow_addOption(lua_State* L)
{
    auto& window = optionsWindow(L, 1);
    std::string option = lua::textArgument(L, 2, "OptionsWindow:addOption");
    std::size_t held = 0;
    for (const auto& listed : window.getOptions()) {
        held += listed->getString().getSize();
    }
    requireRoom(window.getOptions().size(), held, option.size(), "OptionsWindow:addOption", "options");
    window.addOption(option);
    return 0;
}

int OptionsWindow_getSelection(lua_State* L)
{
    const auto selection = optionsWindow(L, 1).getSelection();
    // Tests whether there is a selection, not its value: the first option is pushed as 0, while no
    // choice gives nil. The indexes start at 0, unlike Lua lists.
    if (selection) {
        lua_pushinteger(L, static_cast<lua_Integer>(*selection));
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int Inventory_setDebug(lua_State* L)
{
    auto& window = inventoryWindow(L, 1);
    window.setDebug(lua::booleanArgument(L, 2));
    return 0;
}

int Inventory_getDebug(lua_State* L)
{
    lua_pushboolean(L, inventoryWindow(L, 1).getDebug() ? 1 : 0);
    return 1;
}

} // namespace

// These functions find their window through anyWindow and so work on objects of all four types.
// The tables below list only what each type adds.
const luaL_Reg ModalWindow::LuaMethods[] = {
    {"exec", lua::protect<&Modal_exec>},
    {"setText", lua::protect<&Modal_setText>},
    {"setHeight", lua::protect<&Modal_setHeight>},
    {"setWidth", lua::protect<&Modal_setWidth>},
    {"setAlignment", lua::protect<&Modal_setAlignment>},
    {nullptr, nullptr},
};

const luaL_Reg MessagesWindow::LuaMethods[] = {
    {"pushMessage", lua::protect<&MessagesWindow_pushMessage>},
    {nullptr, nullptr},
};

const luaL_Reg OptionsWindow::LuaMethods[] = {
    {"addOption", lua::protect<&OptionsWindow_addOption>},
    {"getSelection", lua::protect<&OptionsWindow_getSelection>},
    {nullptr, nullptr},
};

// The selection is read by the same function as for an options window, which works because
// optionsWindow accepts both types. addOption is not offered in this table.
const luaL_Reg InventoryWindow::LuaMethods[] = {
    {"setDebug", lua::protect<&Inventory_setDebug>},
    {"getDebug", lua::protect<&Inventory_getDebug>},
    {"getSelection", lua::protect<&OptionsWindow_getSelection>},
    {nullptr, nullptr},
};

void pushModal(lua_State* L, Screen& parent, lua_Integer type, const std::shared_ptr<Player>& player)
{
    const auto kind = static_cast<ModalType>(type);
    if (kind != ModalType::Default && kind != ModalType::Messages && kind != ModalType::Options &&
        kind != ModalType::Inventory) {
        lua_pushnil(L);
        return;
    }
    auto& made = scriptWindows();
    if (!made.roomFor(L)) {
        if (made.firstRefusal()) {
            log::initializeLogger("Lua")->error(
                "script error in Scene:createModal: too many windows ({} made by scripts are alive, the most "
                "there may be); it gives nil until some are gone",
                made.cap());
        }
        lua_pushnil(L);
        return;
    }
    switch (kind) {
    case ModalType::Default:
        lua::pushShared(L, lua::ModalWindowType, made.track(std::make_shared<ModalWindow>(parent)));
        return;
    case ModalType::Messages:
        lua::pushShared(L, lua::MessagesWindowType, made.track(std::make_shared<MessagesWindow>(parent)));
        return;
    case ModalType::Options:
        lua::pushShared(L, lua::OptionsWindowType, made.track(std::make_shared<OptionsWindow>(parent)));
        return;
    case ModalType::Inventory:
        lua::pushShared(L, lua::InventoryWindowType, made.track(std::make_shared<InventoryWindow>(
            parent, player ? player->getInventoryEntries() : std::vector<InventoryEntry>{}, false)));
        return;
    }
    lua_pushnil(L);
}

} // namespace dz
