/*
 * Finds the part of a sprite frame that has visible pixels. The constructor reduces the sheet to
 * one flag per pixel, so the image is not needed afterwards. The public query answers from a cache
 * keyed by the frame's four numbers and scans the flags only on a miss. That cache grows inside a
 * const method without a lock.
 */
#include "world/OpaqueArea.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

namespace dz {

OpaqueArea::OpaqueArea(const sf::Image& sheet)
    : size(static_cast<int>(sheet.getSize().x), static_cast<int>(sheet.getSize().y)),
      shows(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
{
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            shows[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)]
                = sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a != 0;
        }
    }
}

sf::IntRect OpaqueArea::within(const sf::IntRect& frame) const
{
    const std::array<int, 4> key{frame.left, frame.top, frame.width, frame.height};
    const auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    return known.emplace(key, measure(frame)).first->second;
}

sf::IntRect OpaqueArea::measure(const sf::IntRect& frame) const
{
    const int left = std::max(frame.left, 0);
    const int top = std::max(frame.top, 0);
    const int right = std::min(frame.left + frame.width, size.x);
    const int bottom = std::min(frame.top + frame.height, size.y);
    bool found = false;
    // The bounds start inside out, so the first visible pixel sets all four. Right and bottom are
    // exclusive: visible columns 3 to 5 give left 3, right 6 and width 3.
    int shownLeft = right;
    int shownTop = bottom;
    int shownRight = left;
    int shownBottom = top;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (shows[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)]) {
                found = true;
                shownLeft = std::min(shownLeft, x);
                shownRight = std::max(shownRight, x + 1);
                shownTop = std::min(shownTop, y);
                shownBottom = std::max(shownBottom, y + 1);
            }
        }
    }
    // A frame wholly off the sheet also ends here, since its loops never run.
    if (!found) {
        return {left, top, 0, 0};
    }
    return {shownLeft, shownTop, shownRight - shownLeft, shownBottom - shownTop};
}

} // namespace dz
