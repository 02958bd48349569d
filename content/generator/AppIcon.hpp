#pragma once

#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "kit/Canvas.hpp"

namespace dz::content {

// The application's icon, 64 x 64 in palette inks; the build writes it four
// times larger for the desktop entry. It is not part of the resource folder.
Canvas paintAppIcon();
constexpr int AppIconScale = 4;

// The sizes of the icon theme's fixed-size folders ("16x16" ...).
const std::vector<int>& appIconSizes();

// The icon at `size` x `size` pixels: the painting enlarged by whole pixels,
// and for sizes below 64 the enlarged picture averaged down in square
// blocks, so small icons stay sharp instead of losing every other row.
sf::Image appIconImage(int size);

// The same painting as a scalable picture: one square per painted pixel,
// rows of equal ink joined into one rectangle.
std::string appIconSvg();

// Writes the icon theme's folders below `folder`: "{size}x{size}/apps/
// dabbo-zarvello.png" for every size and "scalable/apps/dabbo-zarvello.svg".
void writeAppIcons(const std::string& folder);

} // namespace dz::content
