#include "AppIcon.hpp"

namespace dz::content {

// Dabbo's face under his red cap on a round green badge, painted at 64 x 64
// and shown four times larger.
Canvas paintAppIcon()
{
    Canvas c(64, 64);
    c.disc(32, 32, 31, Ink::Outline);
    c.disc(32, 32, 30, Ink::Forest);
    c.disc(32, 32, 27, Ink::Grass);
    c.disc(27, 26, 14, Ink::Lime);
    c.disc(32, 32, 27, Ink::Grass);
    // A ring of light on the badge's upper left.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            const int d2 = dx * dx + dy * dy;
            if (d2 <= 27 * 27 && d2 > 24 * 24 && dx + dy < -10) {
                c.set(x, y, Ink::Lime);
            }
        }
    }
    // Jacket collar at the bottom.
    c.polygon({{14, 63}, {20, 50}, {44, 50}, {50, 63}}, Ink::Forest);
    c.polygon({{27, 50}, {37, 50}, {32, 58}}, Ink::White);
    // Face.
    c.ellipse(32, 37, 15, 14, Ink::Outline);
    c.ellipse(32, 37, 14, 13, Ink::Skin);
    c.ellipse(38, 40, 7, 9, Ink::Peach);
    c.ellipse(32, 37, 12, 11, Ink::Skin);
    c.ellipse(17, 38, 3, 4, Ink::Outline);
    c.ellipse(17, 38, 2, 3, Ink::Clay);
    c.ellipse(47, 38, 3, 4, Ink::Outline);
    c.ellipse(47, 38, 2, 3, Ink::Clay);
    // Hair under the cap.
    c.rect(19, 26, 5, 6, Ink::Umber);
    c.rect(40, 26, 5, 6, Ink::Umber);
    // Eyes, cheeks, a grin.
    c.rect(25, 35, 3, 4, Ink::Outline);
    c.rect(36, 35, 3, 4, Ink::Outline);
    c.set(25, 35, Ink::White);
    c.set(36, 35, Ink::White);
    c.rect(21, 42, 3, 2, Ink::Rose);
    c.rect(40, 42, 3, 2, Ink::Rose);
    c.hline(27, 37, 44, Ink::Outline);
    c.hline(28, 36, 45, Ink::Maroon);
    c.hline(29, 35, 46, Ink::Outline);
    // The red cap with its peak and the badge on the front.
    c.ellipse(32, 22, 17, 11, Ink::Outline);
    c.ellipse(32, 22, 16, 10, Ink::Red);
    c.rect(14, 22, 37, 6, Ink::Outline);
    c.rect(15, 22, 35, 5, Ink::Red);
    c.ellipse(26, 16, 6, 3, Ink::Orange);
    c.rect(10, 27, 45, 5, Ink::Outline);
    c.rect(11, 28, 43, 3, Ink::Maroon);
    c.hline(12, 52, 28, Ink::Red);
    c.rect(29, 17, 7, 6, Ink::White);
    c.rect(31, 19, 3, 2, Ink::Red);
    return c;
}

} // namespace dz::content
