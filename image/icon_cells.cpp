/*
 * Turns an icon's 50-pixel grid cells into pixel rectangles: first a check against the sheet's
 * first level, then one rectangle per level, each derived from the one above.
 */
#include "image/icon_cells.h"

#include <algorithm>

bool cells_on_sheet(const SheetLayout& layout, const IconCells& cells)
{
    // The sums are widened to 64 bits so that a large column or width cannot wrap around and then
    // pass the size test.
    const uint64_t right = (static_cast<uint64_t>(cells.column) + cells.width) * CELL_PIXELS;
    const uint64_t bottom = (static_cast<uint64_t>(cells.row) + cells.height) * CELL_PIXELS;
    return cells.width > 0 && cells.height > 0 && right <= layout.width && bottom <= layout.height;
}

std::vector<PixelRect> cells_on_levels(const SheetLayout& layout, const IconCells& cells)
{
    PixelRect rect{cells.column * CELL_PIXELS, cells.row * CELL_PIXELS, cells.width * CELL_PIXELS,
                   cells.height * CELL_PIXELS};
    std::vector<PixelRect> rects = {rect};
    for (size_t level = 1; level < layout.levels.size(); ++level) {
        const PixelRect above = rects.back();
        if (above.width == 0 || above.height == 0) {  // an odd side lost its last pixel on the way
            rects.push_back({});
            continue;
        }
        // The start is rounded down and the end up, so every pixel that averages part of the
        // rectangle above is included. For example, x 50 width 50 gives 25..50, then 12..25 (width
        // 13), then 6..13. The end is also clamped to the level's size.
        const uint32_t x = above.x / 2, y = above.y / 2;
        const uint32_t right = std::min(layout.levels[level].width, (above.right() + 1) / 2);
        const uint32_t bottom = std::min(layout.levels[level].height, (above.bottom() + 1) / 2);
        rects.push_back(x < right && y < bottom ? PixelRect{x, y, right - x, bottom - y} : PixelRect{});
    }
    return rects;
}
