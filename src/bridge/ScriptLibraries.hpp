#pragma once

struct lua_State;

namespace dz::lua {

// Opens what content scripts may use, and nothing more: scripts come from
// resource folders the player downloads, so they get the language and the
// game, not the machine.
//
// - the base functions, with `load` for text only (a binary chunk gets
//   "attempt to load a binary chunk (mode is 't')"), without `dofile` and
//   `loadfile`, `print` writing its line to the logger "LuaScript" at info
//   level, and `setmetatable` refusing a metatable with a finaliser (__gc):
//   the interpreter runs finalisers with its hooks off, beyond the time budget;
//   and `xpcall` running no message handler once the call is out of time
//   (the interpreter runs it with hooks off for the budget's own error);
// - the libraries string (with the bounded pattern functions), table, math,
//   utf8 and coroutine;
// - of os only clock, time, date and difftime.
// No io, no debug, no package (so no C modules). The game's own `require`
// is installed by the caller.
void openScriptLibraries(lua_State* L);

} // namespace dz::lua
