#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace dz::content {

// A tile of a map: column x, row y.
struct TileXY {
    int x = 0;
    int y = 0;

    bool operator==(const TileXY&) const = default;
};

// A rectangle of tiles with inclusive edges, the way map zones are written:
// (2, 3)-(5, 7) covers columns 2 to 5 and rows 3 to 7.
struct TileRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool contains(TileXY tile) const { return contains(tile.x, tile.y); }
    bool operator==(const TileRect&) const = default;
};

// A value per tile of a map.
template <typename T>
class TileGrid {
public:
    TileGrid(int columns, int rows, T fill)
        : w(columns)
        , h(rows)
        , cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), fill)
    {
    }

    int columns() const { return w; }
    int rows() const { return h; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    const T& at(int x, int y) const { return cells[index(x, y)]; }
    T& at(int x, int y) { return cells[index(x, y)]; }
    void set(int x, int y, T value)
    {
        if (contains(x, y)) {
            cells[index(x, y)] = value;
        }
    }
    // Clipped to the grid.
    void fill(const TileRect& rect, T value)
    {
        for (int y = std::max(rect.top, 0); y <= std::min(rect.bottom, h - 1); ++y) {
            for (int x = std::max(rect.left, 0); x <= std::min(rect.right, w - 1); ++x) {
                cells[index(x, y)] = value;
            }
        }
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    }

    int w;
    int h;
    std::vector<T> cells;
};

// Covers every tile of `grid` with rectangles of equal values, row by row:
// each rectangle grows right as far as its value goes, then down as far as
// the whole width keeps it. Returns (value, rectangle) pairs in that order.
template <typename T>
std::vector<std::pair<T, TileRect>> coverWithRects(const TileGrid<T>& grid)
{
    std::vector<std::pair<T, TileRect>> result;
    TileGrid<char> taken(grid.columns(), grid.rows(), 0);
    for (int y = 0; y < grid.rows(); ++y) {
        for (int x = 0; x < grid.columns(); ++x) {
            if (taken.at(x, y) != 0) {
                continue;
            }
            const T value = grid.at(x, y);
            int right = x;
            while (right + 1 < grid.columns() && taken.at(right + 1, y) == 0 && grid.at(right + 1, y) == value) {
                ++right;
            }
            int bottom = y;
            const auto rowMatches = [&](int row) {
                for (int column = x; column <= right; ++column) {
                    if (taken.at(column, row) != 0 || !(grid.at(column, row) == value)) {
                        return false;
                    }
                }
                return true;
            };
            while (bottom + 1 < grid.rows() && rowMatches(bottom + 1)) {
                ++bottom;
            }
            const TileRect rect{x, y, right, bottom};
            taken.fill(rect, 1);
            result.emplace_back(value, rect);
        }
    }
    return result;
}

} // namespace dz::content
