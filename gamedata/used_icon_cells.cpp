/*
 * Maps each cell of a columns x rows icon sheet to the first configuration section whose inventory
 * grid rect covers it, then answers which section uses a rect and where the first free rect lies.
 * used_icon_cells builds a flat row-major table from the loaded configuration, user reads one cell
 * of it, user_of_cells scans a rect clipped to the sheet, and first_free_place tries every
 * on-sheet position in reading order through user_of_cells.
 */
#include "gamedata/used_icon_cells.h"

#include "gamedata/game_directory.h"
#include "gamedata/ltx_configuration.h"

#include <algorithm>
#include <cstdlib>

const std::string* UsedIconCells::user(uint32_t column, uint32_t row) const
{
    // No bounds check: the caller keeps column below columns and row below rows.
    const int section = section_of_cell[static_cast<size_t>(row) * columns + column];
    return section < 0 ? nullptr : &sections[static_cast<size_t>(section)];
}

// A number of cells as the game reads it (its value's leading digits); missing: fallback. Kept far
// beyond any sheet either way, so that no sum below overflows.
static long cell_count(const LtxSection& section, const char* key, long fallback)
{
    // 2^20 keeps x + width within even a 32-bit long. A value with no leading digits reads as 0,
    // and "12abc" reads as 12.
    constexpr long BEYOND_ANY_SHEET = 1L << 20;
    const LtxKey* found = find_key(section, key);
    const long cells = found ? std::strtol(ltx_value(found->value).c_str(), nullptr, 10) : fallback;
    return std::clamp(cells, -BEYOND_ANY_SHEET, BEYOND_ANY_SHEET);
}

UsedIconCells used_icon_cells(const GameFileReader& files, uint32_t columns, uint32_t rows)
{
    UsedIconCells used;
    used.columns = columns, used.rows = rows;
    used.section_of_cell.assign(static_cast<size_t>(columns) * rows, -1);
    LtxConfiguration configuration;
    FindingList unheard;
    if (!load_ltx_configuration(files, SYSTEM_LTX, configuration, unheard)) return used;
    for (const LtxSection& section : configuration.sections) {
        if (!find_key(section, "inv_grid_x") || !find_key(section, "inv_grid_y")) continue;
        const long x = cell_count(section, "inv_grid_x", 0), y = cell_count(section, "inv_grid_y", 0);
        const long width = cell_count(section, "inv_grid_width", 1), height = cell_count(section, "inv_grid_height", 1);
        bool named = false;
        // The range is clipped to the sheet: x -2 with width 5 covers columns 0 to 2, and a height
        // of 0 or less covers nothing.
        for (long row = std::max(0L, y); row < std::min<long>(rows, y + height); ++row)
            for (long column = std::max(0L, x); column < std::min<long>(columns, x + width); ++column) {
                int& cell = used.section_of_cell[static_cast<size_t>(row) * columns + static_cast<size_t>(column)];
                // An earlier section keeps a shared cell; a later overlapping one does not
                // overwrite it.
                if (cell >= 0) continue;
                // A name is added only once its section gets a first cell, so a section fully
                // hidden by earlier ones gets no entry and the indexes stay dense.
                if (!named) used.sections.push_back(section.name), named = true;
                cell = static_cast<int>(used.sections.size() - 1);
            }
    }
    return used;
}

const std::string* user_of_cells(const UsedIconCells& used, uint32_t column, uint32_t row, uint32_t width, uint32_t height)
{
    // Comparing y - row with height avoids the overflow that row + height could reach; cells off
    // the sheet are skipped.
    for (uint32_t y = row; y < used.rows && y - row < height; ++y)
        for (uint32_t x = column; x < used.columns && x - column < width; ++x)
            if (const std::string* user = used.user(x, y)) return user;
    return nullptr;
}

std::optional<std::pair<uint32_t, uint32_t>> first_free_place(const UsedIconCells& used, uint32_t width, uint32_t height)
{
    // A zero or larger-than-sheet size has no place at all.
    if (width == 0 || height == 0 || width > used.columns || height > used.rows) return std::nullopt;
    // With 10 columns and width 3, columns 0 to 7 are tried; row + height cannot overflow because
    // height <= rows was checked.
    for (uint32_t row = 0; row + height <= used.rows; ++row)
        for (uint32_t column = 0; column + width <= used.columns; ++column)
            if (!user_of_cells(used, column, row, width, height)) return std::make_pair(column, row);
    return std::nullopt;
}
