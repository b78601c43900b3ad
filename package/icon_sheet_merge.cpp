/*
 * Chooses how Install writes a package's icon sheet. decide_icon_sheet first checks the package
 * sheet's header, then reads both full sheets, and refuses through way when the item's cells fall
 * off either sheet. It then asks place_clear_of_the_games_items whether the game's configuration
 * already uses those cells, which moves the icon to the first free place of its size or refuses. A
 * way with neither a refusal nor a merge means the package's sheet is written whole; that happens
 * when the game has no sheet or either sheet cannot be read as one. A returned FileFailure is kept
 * for game files that are there but cannot be read.
 */
#include "package/icon_sheet_merge.h"

#include "gamedata/game_directory.h"
#include "gamedata/used_icon_cells.h"
#include "platform/sha256.h"

IconCells icon_cells_of(const FoodItem& item)
{
    return {whole_number_reading(item.icon_x), whole_number_reading(item.icon_y), whole_number_reading(item.grid_width),
            whole_number_reading(item.grid_height)};
}

static std::string outside_refusal(const IconCells& cells, const char* whose, const SheetLayout& sheet)
{
    return "The item was not installed: its icon (column " + std::to_string(cells.column) + ", row " +
           std::to_string(cells.row) + ", " + std::to_string(cells.width) + " x " + std::to_string(cells.height) +
           " cells) lies outside " + whose + " icon sheet of " + std::to_string(sheet.width) + " x " +
           std::to_string(sheet.height) + " pixels. Nothing was changed.";
}

// The icon stays on its own cells unless the game's items use one of them; then it goes to the first
// free place of its size, or, with none, the install is refused.
static std::optional<FileFailure> place_clear_of_the_games_items(GameFiles& game, const SheetLayout& sheet,
                                                                 IconSheetMerge& merge, IconSheetWay& way)
{
    std::optional<FileFailure> failure;
    const GameFileReader files = game_file_reader(game.game_directory, failure);
    // The used-cell grid has the game sheet's size counted in whole cells.
    const UsedIconCells used = used_icon_cells(files, sheet.width / CELL_PIXELS, sheet.height / CELL_PIXELS);
    // failure is tested only after used_icon_cells has gone through files.
    if (failure) return failure;
    IconCells& cells = merge.cells;
    // When no game item uses these cells, the icon stays where the item put it.
    if (!user_of_cells(used, cells.column, cells.row, cells.width, cells.height)) return std::nullopt;
    const std::optional<std::pair<uint32_t, uint32_t>> place = first_free_place(used, cells.width, cells.height);
    if (!place) {
        way.refusal = "The item was not installed: no free place of " + std::to_string(cells.width) + " x " +
                      std::to_string(cells.height) + " cells is left on the game's icon sheet. Nothing was changed.";
        // A refusal travels in way, not as a failure, because nothing failed to read.
        return std::nullopt;
    }
    cells.column = place->first, cells.row = place->second;
    merge.moved = true;
    return std::nullopt;
}

std::optional<FileFailure> decide_icon_sheet(GameFiles& game, const FoodItem& item, PackageBytes package_sheet,
                                             IconSheetWay& way)
{
    // Cleared first, so that an earlier decision never carries over.
    way = {};
    // The header first: a package's sheet that is no sheet is copied as it is, never held in memory.
    if (!read_sheet_layout(package_sheet.text(SHEET_HEADER_SIZE), package_sheet.size())) return std::nullopt;
    const std::string package_bytes = package_sheet.text();
    const std::optional<SheetLayout> package_layout = read_sheet_layout(package_bytes);
    const IconCells cells = icon_cells_of(item);
    if (!cells_on_sheet(*package_layout, cells)) {
        way.refusal = outside_refusal(cells, "the package's", *package_layout);
        return std::nullopt;
    }

    GameFileSource source;
    if (std::optional<FileFailure> failure = locate_game_file(game, ICON_SHEET_DDS, source)) return failure;
    // With no game sheet, way stays empty and the package's sheet is written whole.
    if (source.kind == GameFileSource::missing) return std::nullopt;
    std::string player_bytes;
    if (std::optional<FileFailure> failure = read_located_file(game, source, player_bytes)) return failure;
    const std::optional<SheetLayout> player_layout = read_sheet_layout(player_bytes);
    if (!player_layout) return std::nullopt;
    if (!cells_on_sheet(*player_layout, cells)) {
        way.refusal = outside_refusal(cells, "the game's", *player_layout);
        return std::nullopt;
    }
    IconSheetMerge merge;
    merge.cells = cells;
    if (std::optional<FileFailure> failure = place_clear_of_the_games_items(game, *player_layout, merge, way))
        return failure;
    if (way.refusal) return std::nullopt;
    // Only a sheet read from an archive gets a digest; for a loose sheet archived_sha256 stays
    // empty.
    if (source.kind == GameFileSource::archive) merge.archived_sha256 = sha256_hex(player_bytes);
    // It gets both the item's own cells and merge.cells, which differ only when the icon was
    // moved.
    merge.merged = merge_icon(*player_layout, std::move(player_bytes), *package_layout, package_bytes, cells, merge.cells);
    way.merge = std::move(merge);
    return std::nullopt;
}
