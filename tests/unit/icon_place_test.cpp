// Which cells of the icon sheet the game's items use, and simmerlok-cli icon-place.
#include "cli_run.h"
#include "gamedata/game_directory.h"
#include "image/dds_sheet.h"
#include "platform/little_endian.h"
#include "stock_source.h"

#include <regex>
#include <set>

namespace {

// A DXT5 sheet of width x height pixels, its blocks all zero.
std::string blank_sheet(uint32_t width, uint32_t height)
{
    // The pixel data takes 16 bytes per 4 x 4 block, with each side rounded up, so 400 x 200 gives
    // 100 * 50 * 16 = 80000 bytes after the header.
    std::string sheet(SHEET_HEADER_SIZE + ((width + 3) / 4) * ((height + 3) / 4) * 16, '\0');
    sheet.replace(0, 4, "DDS ");
    // Only the fields a DDS reader needs are filled: header size 124, height, width, a 32-byte
    // pixel format whose flag 0x4 marks a FourCC, and then DXT5.
    put_u32_le(sheet, 4, 124);
    put_u32_le(sheet, 12, height);
    put_u32_le(sheet, 16, width);
    put_u32_le(sheet, 76, 32);
    put_u32_le(sheet, 80, 0x4);
    sheet.replace(84, 4, "DXT5");
    return sheet;
}

TEST(icon_place_test, finds_the_first_place_the_configuration_leaves_free)
{
    TempDirectory game;
    game.write(ICON_SHEET_DDS, blank_sheet(400, 200));  // 8 x 4 cells
    game.write(SYSTEM_LTX, "#include \"misc\\items.ltx\"\r\n");
    // An item takes cells only when it has both a column and a row, its own or a parent's, and a
    // missing size counts as 1 x 1. So column_only takes nothing.
    game.write("\\gamedata\\config\\misc\\items.ltx",
               "[direct]\r\ninv_grid_x = 0\r\ninv_grid_y = 0\r\ninv_grid_width = 2\r\n"  // (0,0) (1,0)
               "[placed_parent]\r\ninv_grid_x = 3\r\ninv_grid_y = 0\r\n"                    // (3,0)
               "[in_the_parents_place]:placed_parent\r\n"
               "[sized_parent]\r\ninv_grid_width = 2\r\ninv_grid_height = 2\r\n"            // a size, no place
               "[of_the_parents_size]:sized_parent\r\ninv_grid_x = 5\r\ninv_grid_y = 0\r\n" // (5,0) (6,0) (5,1) (6,1)
               "[column_only]\r\ninv_grid_x = 7\r\n"
               "[one_more]\r\ninv_grid_x = 4\r\ninv_grid_y = 1\r\n");                       // (4,1)
    // No file includes unused.ltx, so (0, 2) stays free.
    game.write("\\gamedata\\config\\misc\\unused.ltx", "[nobody_includes_me]\r\ninv_grid_x = 0\r\ninv_grid_y = 2\r\n");
    // The search scans rows from the top and columns from the left. Row 0 has no two free cells
    // side by side, so 2x1 to 4x1 land on row 1. 5x1 meets (4, 1) and drops to row 2, and 2x2 at
    // 0, 1 spans rows 1 and 2.
    const std::pair<const char*, const char*> rows[] = {
        {"1x1", "2 0\n"}, {"2x1", "0 1\n"}, {"3x1", "0 1\n"}, {"4x1", "0 1\n"},
        {"2x2", "0 1\n"}, {"5x1", "0 2\n"}, {"8x2", "0 2\n"},
    };
    for (const auto& [size, place] : rows) {
        SCOPED_TRACE(size);
        const CliRun run = cli({"icon-place", size, "--game", game.path()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, place);
    }
    EXPECT_EQ(cli({"icon-place", "2x2", "--json", "--game", game.path()}).out, "{\"column\": 0, \"row\": 1}\n");
    // 8x3 would need rows 1 to 3, where (4, 1) is taken, and 9x1 is wider than the 8 columns.
    for (const char* size : {"8x3", "9x1"}) {
        SCOPED_TRACE(size);
        const CliRun run = cli({"icon-place", size, "--game", game.path()});
        EXPECT_EQ(run.status, 1);
        // Replacing the second character turns "8x3" into "8 x 3", which works only for these
        // single-digit widths.
        EXPECT_EQ(run.err, "No free place of " + std::string(size).replace(1, 1, " x ") + " cells on the game's icon sheet.\n");
    }
}

// The stock items against the cells an independent reading of their lines gives.
TEST(icon_place_test, agrees_with_a_count_of_the_stock_items_cells_on_a_sheet_of_the_shipped_size)
{
    TempDirectory game;
    write_stock_game(game);
    game.write(ICON_SHEET_DDS, blank_sheet(1024, 2048));  // 20 x 40 cells
    game.write(SYSTEM_LTX, "#include \"misc\\items.ltx\"\r\n");
    std::set<std::pair<int, int>> used;
    const std::string items = stock_source("items.ltx");
    // A section is its bracketed name and everything up to the next '['.
    const std::regex section("\\[[^\\]]+\\][^\\[]*");
    for (auto block = std::sregex_iterator(items.begin(), items.end(), section); block != std::sregex_iterator(); ++block) {
        auto number = [&](const char* key, int missing) {
            std::smatch found;
            const std::string text = block->str();
            // The first "key = digits" in the section is taken, or the missing value when there is
            // none. Parents are not followed here.
            return std::regex_search(text, found, std::regex(std::string(key) + " = (\\d+)")) ? std::stoi(found[1]) : missing;
        };
        const int x = number("inv_grid_x", -1), y = number("inv_grid_y", -1);
        if (x < 0 || y < 0) continue;
        for (int row = y; row < y + number("inv_grid_height", 1); ++row)
            for (int column = x; column < x + number("inv_grid_width", 1); ++column) used.insert({column, row});
    }
    ASSERT_FALSE(used.empty());
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {20, 2}, {1, 11}, {3, 12}, {20, 30}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string expected;
        // The expected place is the first fit, scanning rows and then columns. When nothing fits
        // it stays empty, and the program's output must then be empty too.
        for (int row = 0; row + height <= 40 && expected.empty(); ++row)
            for (int column = 0; column + width <= 20 && expected.empty(); ++column) {
                bool free = true;
                for (int y = row; y < row + height; ++y)
                    for (int x = column; x < column + width; ++x) free = free && !used.count({x, y});
                if (free) expected = std::to_string(column) + " " + std::to_string(row) + "\n";
            }
        EXPECT_EQ(cli({"icon-place", std::to_string(width) + "x" + std::to_string(height), "--game", game.path()}).out, expected);
    }
}

}  // namespace
