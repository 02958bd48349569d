#pragma once

#include "kit/Canvas.hpp"

namespace dz::content {

// The application's icon, 64 x 64 in palette inks; the build writes it four
// times larger for the desktop entry. It is not part of the resource folder.
Canvas paintAppIcon();
constexpr int AppIconScale = 4;

} // namespace dz::content
