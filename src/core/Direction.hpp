#pragma once

namespace dz {

// Screen directions as bits (y grows downwards). The player faces one of
// them; a turning point made by an intersection may hold two bits at once
// (a crossing corner offers both).
enum Direction : unsigned {
    Up = 1,
    Down = 2,
    Left = 4,
    Right = 8,
};

} // namespace dz
