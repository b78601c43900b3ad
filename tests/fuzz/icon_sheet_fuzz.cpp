// The icon sheet's reader and merge on any file: the first four bytes give the cells (column, row,
// width, height), the rest is the sheet. A sheet we read gives the cells' pixels on every level, and
// merging its own cells into it and taking them out again gives it back byte for byte.
#include "image/icon_merge.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    const IconCells cells{data[0] % 8u, data[1] % 8u, data[2] % 4u, data[3] % 4u};
    const std::string_view sheet(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::optional<SheetLayout> layout = read_sheet_layout(sheet);
    if (!layout) return 0;
    if (layout->levels.back().offset + layout->levels.back().size > sheet.size()) std::abort();
    if (!cells_on_sheet(*layout, cells)) return 0;
    const std::vector<PixelRect> rects = cells_on_levels(*layout, cells);
    for (size_t level = 0; level < rects.size(); ++level)
        if (rects[level].width > 0) {
            if (!rect_on_level(*layout, level, rects[level])) std::abort();
            read_pixels(*layout, sheet, level, rects[level]);
        }
    const MergedIcon merged = merge_icon(*layout, std::string(sheet), *layout, sheet, cells);
    if (merged.sheet.size() != sheet.size()) std::abort();
    const std::optional<std::string> back = unmerge_icon(merged.sheet, merged.kept, cells, {});
    if (!back || *back != sheet) std::abort();
    unmerge_icon(sheet, merged.kept.substr(0, merged.kept.size() / 2), cells, {cells});  // kept bytes cut short
    return 0;
}
