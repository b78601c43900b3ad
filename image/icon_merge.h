// An item's icon written into the player's sheet cell by cell, and taken out again.
#pragma once

#include "image/dds_sheet.h"
#include "image/icon_cells.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MergedIcon {
    std::string sheet;  // the player's sheet with the item's cells
    // What Remove needs: the sheet's header, then the bytes of every unit (block or pixel) holding
    // the cells' pixels on each level, first as the player's sheet had them, then as the merged
    // sheet has them.
    std::string kept;
};

// The package's pixels of the cells written into the player's sheet, which keeps its encoding, size,
// header and every byte outside the units of the cells; the levels below the first are recomputed
// (2 x 2 averages) for the cells' area only. The cells must lie on both sheets. The player's sheet is
// changed where it lies (given by value: a caller done with it moves it in). With placed_at, the
// package's pixels of cells go to that place of the player's sheet instead (cells of the same size).
MergedIcon merge_icon(const SheetLayout& player_layout, std::string player_sheet,
                      const SheetLayout& package_layout, std::string_view package_sheet, const IconCells& cells,
                      const std::optional<IconCells>& placed_at = std::nullopt);

// The sheet with an item's cells taken out again, from what its merge kept: each unit that still holds what the
// merge wrote gets the player's bytes back; a block changed since (another item's cells share it)
// is decoded and gets the player's pixels inside these cells except those of others' cells; a
// pixel changed since keeps its bytes. Nothing when the sheet is no longer the one merged into (not
// readable, another header, the kept bytes not of its size).
std::optional<std::string> unmerge_icon(std::string_view sheet, std::string_view kept, const IconCells& cells,
                                        const std::vector<IconCells>& others);
