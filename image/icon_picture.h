// An item's icon as the game draws it, for a window to show: the cells' pixels, each colour times
// its alpha over black.
#pragma once

#include "image/dds_sheet.h"
#include "image/icon_cells.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A picture of width x height pixels, black, with the cells at its top-left corner at 1:1, or scaled
// down to fit (proportions kept, each pixel the one nearest) when they are larger. 4 bytes a pixel
// in Windows' bitmap order (blue, green, red, unused), rows from the top. The cells must lie on the
// sheet.
std::vector<uint8_t> icon_picture(const SheetLayout& layout, std::string_view sheet, const IconCells& cells, uint32_t width,
                                  uint32_t height);
