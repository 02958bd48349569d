/*
 * Builds test pictures in memory by painting white rectangles over a transparent image.
 */
#include "support/SpriteSheet.hpp"

namespace dz::test {

sf::Image makeSheet(unsigned width, unsigned height, const std::vector<sf::IntRect>& opaque)
{
    sf::Image image;
    image.create(width, height, sf::Color::Transparent);
    for (const auto& rect : opaque) {
        // Right and bottom edges are exclusive: left 2 with width 3 fills columns 2 to 4.
        for (int y = rect.top; y < rect.top + rect.height; ++y) {
            for (int x = rect.left; x < rect.left + rect.width; ++x) {
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color::White);
            }
        }
    }
    return image;
}

} // namespace dz::test
