#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

// Messages several parts of the game report in the same words. Content
// authors and the tests search the log for them, so each is written once.
// The texts are kept as the game has always written them (the state
// message has a single closing quote).
namespace dz::message {

// An item, vehicle or the player lacks the animation state `state`.
inline std::string missingState(std::string_view object, std::string_view state)
{
    return fmt::format("object '{}' does not contain state '{}", object, state);
}

// A scene's map file says nothing of the player: without it the player would
// arrive invisible in the map's corner.
inline std::string missingPlayerRecord()
{
    return "the map has no \"player\" record (the tile where the player arrives, its scale and state)";
}

} // namespace dz::message
