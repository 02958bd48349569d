#pragma once

namespace dz::content::intro_music {

// The intro tune's shape; the loop is exactly Bars bars long.
inline constexpr unsigned Rate = 44100;
inline constexpr int Bpm = 126;
inline constexpr int Bars = 16;
inline constexpr int StepsPerBar = 16;

} // namespace dz::content::intro_music
