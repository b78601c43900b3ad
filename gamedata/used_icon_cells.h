// Which cells of the icon sheet the game's items use, and the first place where an icon of a given
// size would cover none of them.
#pragma once

#include "gamedata/game_file_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct UsedIconCells {
    uint32_t columns = 0, rows = 0;    // the sheet's whole cells
    std::vector<int> section_of_cell;  // row by row; the index of the first section using it, or -1
    std::vector<std::string> sections;

    // The section using the cell, or nullptr.
    const std::string* user(uint32_t column, uint32_t row) const;
};

// The first section using a cell of the width x height cells at column, row (those on the sheet);
// nullptr when none does.
const std::string* user_of_cells(const UsedIconCells& used, uint32_t column, uint32_t row, uint32_t width, uint32_t height);

// The cells of a sheet of columns x rows cells that the game's configuration uses, loaded from
// config\system.ltx as the game loads it (includes, parents, loose files over archives): a section
// with inv_grid_x and inv_grid_y (its own or a parent's) uses the inv_grid_width x inv_grid_height
// cells there (1 where missing). A section with only one of the two numbers uses none; cells off the
// sheet are left out; without a system.ltx that can be loaded, no cell is used.
UsedIconCells used_icon_cells(const GameFileReader& files, uint32_t columns, uint32_t rows);

// The first place of width x height cells, rows from the top and in each row columns from the left,
// that lies wholly on the sheet and covers no used cell; nothing when there is none.
std::optional<std::pair<uint32_t, uint32_t>> first_free_place(const UsedIconCells& used, uint32_t width, uint32_t height);
