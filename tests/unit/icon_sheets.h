// The icon sheets tests/support/make_icon_sheets.sh wrote with an independent DDS writer, and the
// checks the sheet's tests share.
#pragma once

#include "image/dds_sheet.h"
#include "image/icon_cells.h"
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string sheet_file(const std::string& name)
{
    std::ifstream in(build_path(ICON_SHEETS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline SheetLayout layout_of(const std::string& sheet)
{
    std::optional<SheetLayout> layout = read_sheet_layout(sheet);
    EXPECT_TRUE(layout.has_value());
    return layout.value_or(SheetLayout());
}

// The largest difference of one channel between two runs of pixels.
inline int largest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Whether the byte at offset belongs to a unit (block or pixel) holding pixels of the cells.
inline std::vector<bool> bytes_of_cells(const SheetLayout& layout, size_t size, const std::vector<IconCells>& cells)
{
    std::vector<bool> inside(size, false);
    for (const IconCells& one : cells) {
        const std::vector<PixelRect> rects = cells_on_levels(layout, one);
        for (size_t level = 0; level < rects.size(); ++level)
            if (rects[level].width > 0)
                for (const SheetUnit& unit : units_of_rect(layout, level, rects[level]))
                    std::fill_n(inside.begin() + unit.offset, unit_size(layout), true);
    }
    return inside;
}

// Every byte outside the cells' units is the player's.
inline void expect_only_cells_changed(const std::string& player, const std::string& merged, const std::vector<IconCells>& cells)
{
    ASSERT_EQ(merged.size(), player.size());
    const std::vector<bool> inside = bytes_of_cells(layout_of(player), player.size(), cells);
    size_t changed_outside = 0;
    for (size_t i = 0; i < player.size(); ++i) changed_outside += !inside[i] && merged[i] != player[i];
    EXPECT_EQ(changed_outside, 0u);
}

// merged is the player's sheet with the package's pixels of from (the same cells without it) at cells,
// within tolerance, and every byte outside the units of cells the player's.
inline void expect_icon_merged(const std::string& player, const std::string& merged, const std::string& package,
                               const IconCells& cells, int tolerance, const IconCells* from = nullptr)
{
    expect_only_cells_changed(player, merged, {cells});
    const SheetLayout package_layout = layout_of(package);
    EXPECT_LE(largest_difference(read_pixels(layout_of(merged), merged, 0, cells_on_levels(layout_of(player), cells)[0]),
                                 read_pixels(package_layout, package, 0, cells_on_levels(package_layout, from ? *from : cells)[0])),
              tolerance);
}
