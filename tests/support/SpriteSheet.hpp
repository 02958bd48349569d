#pragma once

#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

namespace dz::test {

// A transparent picture of the given size with opaque white rectangles, for
// sprite sheets made by the test itself.
sf::Image makeSheet(unsigned width, unsigned height, const std::vector<sf::IntRect>& opaque = {});

} // namespace dz::test
