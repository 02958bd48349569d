#pragma once

#include <optional>
#include <string_view>

namespace dz {

struct WindowSize {
    int width = 1280;
    int height = 720;
};

inline constexpr int MinWindowWidth = 480;
inline constexpr int MinWindowHeight = 320;

// Reads "{width}x{height}" (blanks allowed around the numbers and the x,
// trailing text ignored). Empty when the text does not match or the size is
// negative or smaller than 480 x 320.
std::optional<WindowSize> parseWindowSize(std::string_view text);

} // namespace dz
