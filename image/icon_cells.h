// An item's icon on the sheet: a rectangle of whole 50 x 50 pixel cells.
#pragma once

#include "image/dds_sheet.h"

#include <cstdint>
#include <vector>

constexpr uint32_t CELL_PIXELS = 50;

struct IconCells {
    uint32_t column = 0, row = 0, width = 0, height = 0;  // inv_grid_x, inv_grid_y, inv_grid_width, inv_grid_height
};

inline bool operator==(const IconCells& a, const IconCells& b)
{
    return a.column == b.column && a.row == b.row && a.width == b.width && a.height == b.height;
}

// Whether the cells lie wholly on the sheet's first level (none of them 0 wide or high).
bool cells_on_sheet(const SheetLayout& layout, const IconCells& cells);

// The cells' pixels on each level of the sheet, the first level's rectangle halved (rounded
// outwards) for each level below it; the cells must lie on the sheet.
std::vector<PixelRect> cells_on_levels(const SheetLayout& layout, const IconCells& cells);
