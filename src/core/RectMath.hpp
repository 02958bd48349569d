/*
 * Combines rectangles by their edges, since SFML stores a corner and a size.
 */
#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <algorithm>

namespace dz {

// The smallest rectangle holding both.
inline sf::FloatRect boundingBox(const sf::FloatRect& a, const sf::FloatRect& b)
{
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    // Spans 0 to 10 and 20 to 30 give right = 30 and a width of 30.
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace dz
