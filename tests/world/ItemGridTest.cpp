/*
 * Checks dz::ItemGrid, which sorts boxes into cells and answers an area query with the list
 * indices of the boxes found in the cells that the area covers. A rebuild replaces the whole
 * content, so the indices refer to the latest list.
 */
#include "world/ItemGrid.hpp"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::size_t> query(const dz::ItemGrid& grid, const sf::FloatRect& area)
{
    // The stale 99 would show up in the result if the grid appended to the vector instead of
    // replacing its contents.
    std::vector<std::size_t> found{99};
    grid.query(area, found);
    return found;
}

TEST(ItemGrid, FindsTheBoxesInTheCellsAnAreaCoversInListOrder)
{
    dz::ItemGrid grid(100.f);
    grid.rebuild({
        {10.f, 10.f, 20.f, 20.f},     // 0: cell (0, 0)
        {950.f, 950.f, 20.f, 20.f},   // 1: far away
        {90.f, 90.f, 30.f, 30.f},     // 2: on the corner of four cells
        {-500.f, 10.f, 10.f, 10.f},   // 3: left of the map
        {150.f, 20.f, 10.f, 10.f},    // 4: cell (1, 0)
    });
    struct Case {
        const char* trace;
        sf::FloatRect area;
        std::vector<std::size_t> found;
    };
    // Matches go by cell, not by overlap: the area 0..50 also reports box 2, which starts at 90
    // but shares cell (0, 0). Box 2 lies in four cells, yet a query over two of them lists it
    // once.
    const Case cases[] = {
        {"the first cell", {0.f, 0.f, 50.f, 50.f}, {0, 2}},
        {"a box over a cell border is found from each side", {110.f, 110.f, 5.f, 5.f}, {2}},
        {"two cells, each box once", {0.f, 0.f, 180.f, 40.f}, {0, 2, 4}},
        {"far away", {900.f, 900.f, 100.f, 100.f}, {1}},
        {"left of everything", {-2000.f, 0.f, 100.f, 100.f}, {}},
        {"beyond everything", {5000.f, 5000.f, 10.f, 10.f}, {}},
        {"the whole map", {-1000.f, -1000.f, 3000.f, 3000.f}, {0, 1, 2, 3, 4}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        EXPECT_EQ(query(grid, entry.area), entry.found);
    }
}

TEST(ItemGrid, AnEmptyGridFindsNothingAndARebuildForgetsTheOldBoxes)
{
    dz::ItemGrid grid;
    EXPECT_TRUE(query(grid, {0.f, 0.f, 1000.f, 1000.f}).empty());
    grid.rebuild({{10.f, 10.f, 5.f, 5.f}});
    EXPECT_EQ(query(grid, {0.f, 0.f, 20.f, 20.f}), std::vector<std::size_t>{0});
    grid.rebuild({{800.f, 800.f, 5.f, 5.f}, {10.f, 10.f, 5.f, 5.f}});
    // The same box now stands second in the list, hence index 1.
    EXPECT_EQ(query(grid, {0.f, 0.f, 20.f, 20.f}), std::vector<std::size_t>{1});
    grid.rebuild({});
    EXPECT_TRUE(query(grid, {0.f, 0.f, 1000.f, 1000.f}).empty());
}

TEST(ItemGrid, AHugeSpreadGetsLargerCellsNotMoreOfThem)
{
    // Two boxes a million pixels apart: the grid must not allocate
    // billions of cells, and both boxes stay findable.
    dz::ItemGrid grid(16.f);
    // Cells of 16 pixels would mean 62,500 per axis, about 3.9 billion in total.
    grid.rebuild({{0.f, 0.f, 10.f, 10.f}, {1.e6f, 1.e6f, 10.f, 10.f}});
    EXPECT_EQ(query(grid, {0.f, 0.f, 5.f, 5.f}), std::vector<std::size_t>{0});
    EXPECT_EQ(query(grid, {1.e6f, 1.e6f, 5.f, 5.f}), std::vector<std::size_t>{1});
}

} // namespace
