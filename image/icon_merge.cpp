/*
 * Writes an item's icon cells from a package sheet into the player's sheet and can undo that
 * later. merge_icon first records the header and the player's bytes for every unit the cells touch
 * on each level. It then writes the first level from the package and recomputes each lower level
 * from the level above, and finally appends the merged bytes of the same units. unmerge_icon
 * checks that the sheet still matches that record and walks the same units in the same order to
 * restore them. It reads its layout from the sheet itself.
 */
#include "image/icon_merge.h"

#include <algorithm>
#include <cstring>

// The bytes of the units of the cells' rectangle on every level, in order.
static std::string units_bytes(const SheetLayout& layout, std::string_view sheet, const std::vector<PixelRect>& rects)
{
    std::string bytes;
    for (size_t level = 0; level < rects.size(); ++level) {
        // An empty level contributes no units, both here and in unmerge_icon's count, so the two
        // copies in kept line up unit for unit.
        if (rects[level].width == 0) continue;
        for (const SheetUnit& unit : units_of_rect(layout, level, rects[level]))
            bytes.append(sheet.substr(unit.offset, unit_size(layout)));
    }
    return bytes;
}

// rect of a level below another, from that level's pixels: each pixel the mean of the 2 x 2 above
// it (fewer where the level above ends).
static std::vector<uint8_t> averaged_from_above(const SheetLayout& layout, std::string_view sheet, size_t level,
                                                const PixelRect& rect)
{
    const SheetLevel& above = layout.levels[level - 1];
    // The source is the 2 x 2 area above, clipped to that level. For a rect of x 12, width 13
    // under a level 64 wide, this gives x 24 and width 26.
    const PixelRect source{rect.x * 2, rect.y * 2, std::min(rect.right() * 2, above.width) - rect.x * 2,
                           std::min(rect.bottom() * 2, above.height) - rect.y * 2};
    const std::vector<uint8_t> pixels = read_pixels(layout, sheet, level - 1, source);
    std::vector<uint8_t> averaged(static_cast<size_t>(rect.width) * rect.height * 4);
    for (uint32_t y = 0; y < rect.height; ++y)
        for (uint32_t x = 0; x < rect.width; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                unsigned sum = 0, count = 0;
                for (uint32_t dy = 0; dy < 2; ++dy)
                    for (uint32_t dx = 0; dx < 2; ++dx) {
                        const uint32_t sx = x * 2 + dx, sy = y * 2 + dy;
                        if (sx >= source.width || sy >= source.height) continue;
                        sum += pixels[(static_cast<size_t>(sy) * source.width + sx) * 4 + channel];
                        ++count;
                    }
                // Adding half the count rounds to the nearest value: 10, 11, 11, 11 gives (43 + 2)
                // / 4 = 11.
                averaged[(static_cast<size_t>(y) * rect.width + x) * 4 + channel] = static_cast<uint8_t>((sum + count / 2) / count);
            }
    return averaged;
}

MergedIcon merge_icon(const SheetLayout& player_layout, std::string player_sheet,
                      const SheetLayout& package_layout, std::string_view package_sheet, const IconCells& cells,
                      const std::optional<IconCells>& placed_at)
{
    const std::vector<PixelRect> rects = cells_on_levels(player_layout, placed_at.value_or(cells));
    // The player's units are captured here, before any write, to form the first copy in kept.
    std::string kept = player_sheet.substr(0, SHEET_HEADER_SIZE) + units_bytes(player_layout, player_sheet, rects);
    MergedIcon merged{std::move(player_sheet), std::move(kept)};
    // The package's blocks go over as they are where they land in the same place of a sheet alike.
    const bool same_blocks = package_layout.encoding == player_layout.encoding && package_layout.width == player_layout.width &&
                             package_layout.height == player_layout.height && (!placed_at || *placed_at == cells);
    write_pixels(player_layout, merged.sheet, 0, rects[0],
                 read_pixels(package_layout, package_sheet, 0, cells_on_levels(package_layout, cells)[0]),
                 same_blocks ? &package_sheet : nullptr);
    // Levels are rewritten from the top down, so each one averages pixels already rewritten on the
    // level above, never stale ones.
    for (size_t level = 1; level < rects.size(); ++level)
        if (rects[level].width > 0)
            write_pixels(player_layout, merged.sheet, level, rects[level],
                         averaged_from_above(player_layout, merged.sheet, level, rects[level]));
    // The second copy is appended, so kept holds the header, then units × unit bytes from before
    // the merge, then the same count from after it.
    merged.kept += units_bytes(player_layout, merged.sheet, rects);
    return merged;
}

std::optional<std::string> unmerge_icon(std::string_view sheet, std::string_view kept, const IconCells& cells,
                                        const std::vector<IconCells>& others)
{
    const std::optional<SheetLayout> layout = read_sheet_layout(sheet);
    // An unreadable sheet, cells off the sheet, or a header that differs from the recorded one all
    // mean this is not the sheet that was merged into.
    if (!layout || !cells_on_sheet(*layout, cells) || kept.substr(0, SHEET_HEADER_SIZE) != sheet.substr(0, SHEET_HEADER_SIZE))
        return std::nullopt;
    kept.remove_prefix(SHEET_HEADER_SIZE);
    const std::vector<PixelRect> rects = cells_on_levels(*layout, cells);
    std::vector<std::vector<PixelRect>> others_rects;
    for (const IconCells& other : others)
        if (cells_on_sheet(*layout, other)) others_rects.push_back(cells_on_levels(*layout, other));
    const size_t unit = unit_size(*layout);
    size_t units = 0;
    for (size_t level = 0; level < rects.size(); ++level)
        if (rects[level].width > 0) units += units_of_rect(*layout, level, rects[level]).size();
    // Exactly two copies must be present: for 3 DXT5 blocks that is 2 × 3 × 16 = 96 bytes after
    // the header.
    if (kept.size() != 2 * units * unit) return std::nullopt;

    std::string result(sheet);
    const char* players = kept.data();
    // players walks the copy taken before the merge and ours the copy taken after it. Both advance
    // one unit per step, in the order units_of_rect gives.
    const char* ours = kept.data() + units * unit;
    for (size_t level = 0; level < rects.size(); ++level) {
        if (rects[level].width == 0) continue;
        // A pixel of this level goes back to the player's when it is of these cells and no others.
        auto goes_back = [&](uint32_t x, uint32_t y) {
            if (!rects[level].contains(x, y)) return false;
            return std::none_of(others_rects.begin(), others_rects.end(),
                                [&](const std::vector<PixelRect>& other) { return other[level].contains(x, y); });
        };
        for (const SheetUnit& at : units_of_rect(*layout, level, rects[level])) {
            char* now = result.data() + at.offset;
            // A unit unchanged since the merge gets all of the player's bytes back, including
            // pixels of an edge block that lie outside the cells.
            if (std::memcmp(now, ours, unit) == 0) {
                std::memcpy(now, players, unit);
            } else if (layout->compressed()) {
                // The whole block is re-encoded from its decoded pixels, so pixels that are not
                // put back also pass through encode_block again.
                BlockPixels pixels = decode_block(layout->encoding, now);
                const BlockPixels before = decode_block(layout->encoding, players);
                for (uint32_t pixel = 0; pixel < 16; ++pixel)
                    if (goes_back(at.x * 4 + pixel % 4, at.y * 4 + pixel / 4))
                        std::memcpy(&pixels[pixel * 4], &before[pixel * 4], 4);
                encode_block(layout->encoding, pixels, now);
            }
            players += unit;
            ours += unit;
        }
    }
    return result;
}
