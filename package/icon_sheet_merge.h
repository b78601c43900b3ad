// Install's way with a package's icon sheet: where both the package's sheet and the game's can be
// read, only the item's cells go into the game's sheet; otherwise the package's sheet replaces it
// whole, as a package's other files do.
#pragma once

#include "gamedata/file_failure.h"
#include "gamedata/game_files.h"
#include "image/icon_merge.h"
#include "model/food_item.h"
#include "package/package_format.h"

#include <optional>
#include <string>

struct IconSheetMerge {
    IconCells cells;  // where the icon goes on the player's sheet
    bool moved = false;  // not the item's own cells: those show another item of the game
    MergedIcon merged;
    // The game read its sheet from an archive (no loose sheet stood): that sheet's SHA-256, so that
    // Remove can tell when the loose sheet it leaves is the archive's again.
    std::string archived_sha256;
};

struct IconSheetWay {
    std::optional<std::string> refusal;     // the item's cells do not lie wholly on one of the sheets
    std::optional<IconSheetMerge> merge;    // nothing (and no refusal): the sheet is replaced whole
};

// The item's icon cells: inv_grid_x, inv_grid_y, inv_grid_width and inv_grid_height as the game reads them.
IconCells icon_cells_of(const FoodItem& item);

// Decides for the package's sheet. When both sheets can be read and the item's cells are used by the
// game's configuration (used_icon_cells), the icon goes to the first free place of its size instead
// (refused when there is none). A failure when the game's sheet or configuration is there but cannot
// be read (the loose file, or the archive that holds it).
std::optional<FileFailure> decide_icon_sheet(GameFiles& game, const FoodItem& item, PackageBytes package_sheet,
                                             IconSheetWay& way);
