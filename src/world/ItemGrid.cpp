#include "world/ItemGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dz {

namespace {

// Enough cells for the largest maps at the usual cell size; beyond that the
// cells grow, so the grid never costs more memory than the items do.
constexpr int MaxCellsPerSide = 128;

} // namespace

ItemGrid::ItemGrid(float cellSize) : baseCellSize(std::max(cellSize, 1.f)), cellSize(baseCellSize) {}

void ItemGrid::rebuild(const std::vector<sf::FloatRect>& boxes)
{
    for (auto& cell : cells) {
        cell.clear();
    }
    count = boxes.size();
    if (boxes.empty()) {
        columns = rows = 0;
        return;
    }
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    for (const auto& box : boxes) {
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.left + box.width);
        bottom = std::max(bottom, box.top + box.height);
    }
    origin = {left, top};
    const float extent = std::max(right - left, bottom - top);
    cellSize = std::max(baseCellSize, extent / static_cast<float>(MaxCellsPerSide));
    columns = static_cast<int>(std::floor((right - left) / cellSize)) + 1;
    rows = static_cast<int>(std::floor((bottom - top) / cellSize)) + 1;
    cells.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const auto range = cellsOf(boxes[index]);
        for (int y = range.top; y <= range.bottom; ++y) {
            for (int x = range.left; x <= range.right; ++x) {
                cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)]
                    .push_back(static_cast<std::uint32_t>(index));
            }
        }
    }
}

ItemGrid::CellRange ItemGrid::cellsOf(const sf::FloatRect& area) const
{
    const auto cell = [this](float at, int limit) {
        return std::clamp(static_cast<int>(std::floor(at / cellSize)), 0, limit - 1);
    };
    const float left = area.left - origin.x;
    const float top = area.top - origin.y;
    const float right = left + area.width;
    const float bottom = top + area.height;
    // Wholly outside the items' area: no cell.
    if (right < 0.f || bottom < 0.f || left > static_cast<float>(columns) * cellSize
        || top > static_cast<float>(rows) * cellSize) {
        return {};
    }
    return {cell(left, columns), cell(top, rows), cell(right, columns), cell(bottom, rows)};
}

void ItemGrid::query(const sf::FloatRect& area, std::vector<std::size_t>& found) const
{
    found.clear();
    if (count == 0) {
        return;
    }
    const auto range = cellsOf(area);
    for (int y = range.top; y <= range.bottom; ++y) {
        for (int x = range.left; x <= range.right; ++x) {
            const auto& cell
                = cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
            found.insert(found.end(), cell.begin(), cell.end());
        }
    }
    // An item on a cell border is listed in each cell it touches; the list's
    // order is the drawing order and the order hit tests prefer.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

} // namespace dz
