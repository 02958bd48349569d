#pragma once

#include <cstdint>

// The ids the screens ask the engine to change to. They live at the bottom
// so a screen (or a scene) can name another screen without seeing the
// catalog that builds them all.
namespace dz::screen_id {

inline constexpr std::uint16_t Intro = 20;
inline constexpr std::uint16_t Loading = 30;
// The loading screen that builds the game from the saved game.
inline constexpr std::uint16_t LoadingSaved = 31;
inline constexpr std::uint16_t Game = 40;
inline constexpr std::uint16_t GameOver = 50;
inline constexpr std::uint16_t Settings = 60;

} // namespace dz::screen_id
