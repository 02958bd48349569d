#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace sf {
class Image;
}

namespace dz {

// Where a sprite sheet shows anything: for a frame of the sheet, the
// smallest rectangle holding every pixel that is not fully see-through.
// Drawing only that part of a frame looks the same (a fully see-through
// pixel changes nothing it is blended onto) and spares the renderer the
// empty margins, a third of a typical item's square.
class OpaqueArea {
public:
    explicit OpaqueArea(const sf::Image& sheet);

    // The part of `frame` (in sheet pixels, clipped to the sheet) that shows
    // something; width and height 0 when none of it does.
    sf::IntRect within(const sf::IntRect& frame) const;

private:
    sf::IntRect measure(const sf::IntRect& frame) const;

    sf::Vector2i size;
    std::vector<bool> shows; // one per pixel, row by row
    // A sheet has few frames and each is asked for again on every frame drawn.
    mutable std::map<std::array<int, 4>, sf::IntRect> known;
};

} // namespace dz
