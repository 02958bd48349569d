#pragma once

struct lua_State;

namespace dz::lua {

// Replaces string.find, string.match, string.gmatch and string.gsub (and so
// the string methods of the same names) with versions that keep to the
// running call's time budget.
//
// They behave as the standard ones, pattern for pattern and message for
// message. The standard matcher can backtrack for minutes inside one C call
// (string.find(string.rep("a", 20000), ".-.-.-.-b")), where the instruction
// hook never fires; these count their steps and look at the clock every few
// thousand, so a script still matching after its budget is stopped with the
// interpreter's "took too long" error like any other.
//
// Needs the string library open, with its table as the global "string".
void installBoundedPatterns(lua_State* L);

} // namespace dz::lua
