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
// Larger windows are beyond what graphics drivers draw into (the software
// renderer crashes, window creation stalls), and far beyond any screen.
inline constexpr int MaxWindowSide = 16384;

// Reads "{width}x{height}" (blanks allowed around the numbers and the x,
// trailing text ignored). Empty when the text does not match or the size is
// negative, smaller than 480 x 320 or larger than 16384 on either side.
std::optional<WindowSize> parseWindowSize(std::string_view text);

// True when neither side of `size` is larger than that of `largest`.
bool fitsWithin(WindowSize size, WindowSize largest);

} // namespace dz
