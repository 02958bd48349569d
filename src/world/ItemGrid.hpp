#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dz {

// A coarse grid over a scene's items: each cell lists the items whose box
// touches it, so drawing, animating and hit-testing near the player cost as
// much with a thousand items elsewhere on the map as with none. Items do not
// move once placed, so the grid is only rebuilt when the list changes.
class ItemGrid {
public:
    // Cells of this many world pixels a side; a grid over a very large area
    // gets larger cells rather than more of them.
    explicit ItemGrid(float cellSize = 256.f);

    // Box `i` stands for the item at place `i` of the list.
    void rebuild(const std::vector<sf::FloatRect>& boxes);
    // The places of the boxes that may touch `area` (those in the cells it
    // covers), in ascending order, each once. A caller still tests the box
    // itself; `found` is reused to spare allocations.
    void query(const sf::FloatRect& area, std::vector<std::size_t>& found) const;

    std::size_t size() const { return count; }

private:
    struct CellRange {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
    };
    CellRange cellsOf(const sf::FloatRect& area) const;

    float baseCellSize;
    float cellSize;
    sf::Vector2f origin;
    int columns = 0;
    int rows = 0;
    std::size_t count = 0;
    std::vector<std::vector<std::uint32_t>> cells;
};

} // namespace dz
