// Install and Remove of a package that carries the icon sheet, through the real simmerlok-cli
// (natively, and as the .exe under Wine): the item's cells merged into the player's sheet and put
// back, with sheets an independent writer made.
#include "gamedata/game_directory.h"
#include "icon_sheets.h"
#include "image/icon_merge.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "tests/support/game_archive_writer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Every test reads and writes the player's loose sheet at this path inside the game directory.
const char* const SHEET = ICON_SHEET_DDS;

// A message as written, without the CR a Windows program puts before each line feed.
std::string message(std::string text)
{
    // Erasing every CR lets one expected text, written with bare line feeds, match both the native
    // program and the .exe run under Wine.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The cells become the item's four icon fields as decimal text, so {3, 5, 2, 1} gives icon_x "3",
// icon_y "5" and a grid of 2 by 1. The rest of the item comes from pie_item.
FoodItem item_with_icon(const std::string& name, const IconCells& cells)
{
    FoodItem item = pie_item();
    item.name = name;
    item.icon_x = std::to_string(cells.column);
    item.icon_y = std::to_string(cells.row);
    item.grid_width = std::to_string(cells.width);
    item.grid_height = std::to_string(cells.height);
    return item;
}

// Each test gets a fresh game directory, which SetUp fills with the stock game, and a separate
// directory for packages, where the program also runs.
class icon_install_test : public testing::Test {
protected:
    TempDirectory game;
    TempDirectory files;
    const std::string player = sheet_file("player_dxt5.dds");
    const std::string package_sheet = sheet_file("package_dxt5.dds");

    void SetUp() override { write_stock_game(game); }

    // A package as Export writes it, scrambled, carrying sheet as the icon sheet.
    std::string write_package(const FoodItem& item, const std::string& sheet)
    {
        // The sheet is passed in the third slot of the package's extra files, and the other two
        // are left null.
        std::string package = build_package(item, "me", "example.org", "bob", {nullptr, nullptr, &sheet});
        scramble_package(package);
        // The file is named after the item's id, so packages of different items in one test do not
        // overwrite each other.
        const std::string name = "/" + item_id_of(item.name) + ".zpk";
        files.write(name, package);
        return files.path() + name;
    }

    ProgramRun program(const std::string& arguments)
    {
        // The program runs inside files, with --game and the game directory appended after the
        // given arguments.
        return run_command(build_path(CLI_PROGRAM) + " " + arguments + " --game " + game.path(), files);
    }

    void install(const FoodItem& item, const std::string& sheet)
    {
        const ProgramRun run = program("install " + write_package(item, sheet));
        EXPECT_EQ(run.status, 0) << run.err;
    }

    void remove(const std::string& name)
    {
        const ProgramRun run = program("remove " + name);
        EXPECT_EQ(run.status, 0) << run.err;
    }
};

TEST_F(icon_install_test, install_writes_only_the_items_cells_and_remove_gives_the_sheet_back)
{
    // Each row gives one player sheet, the cells the item claims and how far merged pixels may
    // stray from the package's.
    struct Row {
        const char* sheet;
        IconCells cells;
        int tolerance;  // a compressed sheet's cut blocks are encoded again
    } rows[] = {
        {"player_dxt5.dds", {3, 5, 2, 1}, 24},
        {"player_rgba.dds", {3, 5, 2, 1}, 0},       // an uncompressed sheet takes a compressed package's pixels
        {"game_size_dxt5.dds", {17, 18, 2, 2}, 24},  // the size the game ships, free cells
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sheet);
        // The row's sheet is written fresh, because the previous row's Remove is itself under
        // test.
        const std::string before = sheet_file(row.sheet);
        game.write(SHEET, before);
        install(item_with_icon("Pie", row.cells), package_sheet);
        const std::string merged = game.read(SHEET);
        // The header bytes must be untouched, since a merge changes only pixel data.
        EXPECT_EQ(merged.substr(0, SHEET_HEADER_SIZE), before.substr(0, SHEET_HEADER_SIZE));
        expect_icon_merged(before, merged, package_sheet, row.cells, row.tolerance);
        remove("Pie");
        // Even where cut blocks were encoded again within the tolerance, Remove must give back the
        // sheet byte for byte.
        EXPECT_EQ(game.read(SHEET), before);
    }
}

TEST_F(icon_install_test, two_items_from_two_packages_come_out_one_at_a_time)
{
    game.write(SHEET, player);
    // Cake sits at column 8, row 9, one cell wide and two tall, apart from Pie's cells.
    const IconCells first{3, 5, 2, 1}, second{8, 9, 1, 2};
    install(item_with_icon("Pie", first), package_sheet);
    const std::string after_first = game.read(SHEET);
    install(item_with_icon("Cake", second), sheet_file("game_size_dxt5.dds"));
    const std::string after_both = game.read(SHEET);

    remove("Pie");
    const std::string after_removal = game.read(SHEET);
    expect_only_cells_changed(player, after_removal, {second});
    // The mask marks, for each byte of the player's sheet, whether it lies in Cake's cells. The
    // loop then counts the bytes there that changed when Pie was taken out, and that count must be
    // zero.
    const std::vector<bool> second_units = bytes_of_cells(layout_of(player), player.size(), {second});
    size_t second_changed = 0;
    for (size_t i = 0; i < player.size(); ++i) second_changed += second_units[i] && after_removal[i] != after_both[i];
    EXPECT_EQ(second_changed, 0u);

    remove("Cake");
    // Removing Cake after Pie still gives the player's sheet back byte for byte.
    EXPECT_EQ(game.read(SHEET), player);
}

TEST_F(icon_install_test, a_sheet_only_in_an_archive_becomes_a_loose_sheet_until_the_item_goes)
{
    // The player's sheet exists only as a stored member of gamedata.db0, with no loose copy.
    const std::string archive = game_archive_bytes({stored_member("textures\\ui\\ui_icon_equipment.dds", player)});
    game.write("\\gamedata.db0", archive);
    const IconCells cells{3, 5, 2, 1};
    install(item_with_icon("Pie", cells), package_sheet);
    // Install writes a loose sheet made from the archived one, with only Pie's cells changed.
    ASSERT_TRUE(game.exists(SHEET));
    expect_only_cells_changed(player, game.read(SHEET), {cells});

    remove("Pie");
    // Remove deletes the loose sheet it created instead of writing the archive's copy out, and the
    // archive's bytes stay as they were.
    EXPECT_FALSE(game.exists(SHEET));
    EXPECT_EQ(game.read("\\gamedata.db0"), archive);
}

TEST_F(icon_install_test, cells_off_either_sheet_are_refused_and_nothing_changes)
{
    // Going by the refusals below, this sheet is 256 by 256 pixels, so with 50-pixel cells it has
    // five whole columns and five whole rows.
    const std::string small = sheet_file("small_dxt5.dds");
    struct Row {
        const char* what;
        std::string players, packages;
        IconCells cells;
        std::string refusal;
    } rows[] = {
        {"off the package's sheet", player, small, {5, 1, 1, 1},
         "The item was not installed: its icon (column 5, row 1, 1 x 1 cells) lies outside the package's icon sheet "
         "of 256 x 256 pixels. Nothing was changed.\n"},
        {"partly off the game's sheet", small, package_sheet, {4, 2, 2, 1},
         "The item was not installed: its icon (column 4, row 2, 2 x 1 cells) lies outside the game's icon sheet of "
         "256 x 256 pixels. Nothing was changed.\n"},
        {"the package's sheet is checked first", small, small, {9, 9, 1, 1},
         "The item was not installed: its icon (column 9, row 9, 1 x 1 cells) lies outside the package's icon sheet "
         "of 256 x 256 pixels. Nothing was changed.\n"},
    };
    // In the first row, column 5 starts at pixel 250 and ends at 300, past the package's 256. In
    // the second, a 2-wide icon at column 4 ends at 300 on the game's small sheet. When both
    // sheets are small, the package's refusal is the one reported.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        game.write(SHEET, row.players);
        const auto before = game.tree();
        const ProgramRun run = program("install " + write_package(item_with_icon("Pie", row.cells), row.packages));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(message(run.err), row.refusal);
        // A refusal exits with status 1 and leaves every file of the game as it was.
        expect_same_tree(game.tree(), before);
    }
}

TEST_F(icon_install_test, a_sheet_that_cannot_be_read_as_one_is_replaced_whole_and_put_back)
{
    // Half a sheet is cut inside its pixels, which the layout reader refuses, so Install cannot
    // merge into it.
    const std::string damaged = player.substr(0, player.size() / 2);
    game.write(SHEET, damaged);
    install(item_with_icon("Pie", {3, 5, 2, 1}), package_sheet);
    // The package's sheet is written whole in its place, and Remove restores the damaged bytes
    // exactly.
    EXPECT_EQ(game.read(SHEET), package_sheet);
    remove("Pie");
    EXPECT_EQ(game.read(SHEET), damaged);
}

TEST_F(icon_install_test, an_icon_on_cells_the_game_uses_goes_to_the_first_free_place)
{
    game.write(SHEET, player);
    // Including items.ltx from system.ltx makes the stock items count as users of their cells.
    game.write(SYSTEM_LTX, "#include \"misc\\items.ltx\"\r\n");  // the stock bread shows at column 10, row 9
    // Pie asks for cells the game already uses, and 0, 0 is where the program puts a 2 x 1 icon
    // instead.
    const IconCells own{10, 9, 2, 1}, free{0, 0, 2, 1};
    const ProgramRun run = program("install " + write_package(item_with_icon("Pie", own), package_sheet));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(message(run.out), "Installation Completed.\nThe item's icon was placed at column 0, row 0: its own cells "
                                "show another item in this game.\n");
    const std::string items = game.read(ITEMS_LTX);
    EXPECT_NE(items.find("[pie]"), std::string::npos);
    // items.ltx records the new place rather than the cells the package asked for, so the item
    // points at where its icon was merged.
    EXPECT_NE(items.find("inv_grid_x = 0\r\ninv_grid_y = 0\r\n"), std::string::npos);
    expect_icon_merged(player, game.read(SHEET), package_sheet, free, 24, &own);
    remove("Pie");
    // Remove returns the player's sheet even after a merge that moved the icon.
    EXPECT_EQ(game.read(SHEET), player);

    // A package without a sheet keeps its cells: they were chosen for the sheet the player has.
    const ProgramRun without_sheet = program("install " + write_package(item_with_icon("Cake", own), ""));
    EXPECT_EQ(message(without_sheet.out), "Installation Completed.\n");
    // The bread's cells are kept for Cake, and no note about moving the icon is printed.
    EXPECT_NE(game.read(ITEMS_LTX).find("inv_grid_x = 10\r\ninv_grid_y = 9\r\n"), std::string::npos);
}

TEST_F(icon_install_test, no_free_place_left_is_refused_and_nothing_changes)
{
    game.write(SHEET, sheet_file("small_dxt5.dds"));  // 5 x 5 cells, all of them used
    game.write(SYSTEM_LTX, "#include \"misc\\items.ltx\"\r\n#include \"misc\\wall.ltx\"\r\n");
    // A single wall item of 5 x 5 cells at 0, 0 covers every cell of the small sheet, and it only
    // counts because system.ltx includes wall.ltx.
    game.write("\\gamedata\\config\\misc\\wall.ltx",
               "[wall]\r\ninv_grid_x = 0\r\ninv_grid_y = 0\r\ninv_grid_width = 5\r\ninv_grid_height = 5\r\n");
    const auto before = game.tree();
    const ProgramRun run = program("install " + write_package(item_with_icon("Pie", {1, 1, 1, 1}), package_sheet));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(message(run.err),
              "The item was not installed: no free place of 1 x 1 cells is left on the game's icon sheet. Nothing was changed.\n");
    expect_same_tree(game.tree(), before);
}

// The PNG's pixels, decoded by stb_image.
std::vector<uint8_t> png_pixels(const std::string& png, int& width, int& height)
{
    // Asking for 4 channels makes stb_image return RGBA whatever the PNG holds. channels receives
    // the file's own count and is not used.
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                  static_cast<int>(png.size()), &width, &height, &channels, 4);
    std::vector<uint8_t> rgba;
    // A failed decode returns an empty vector. Otherwise width x height x 4 bytes are copied
    // before stb_image's buffer is freed.
    if (pixels) rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return rgba;
}

// The pixels of rect in a picture of width pixels, as plain RGBA.
std::vector<uint8_t> pixels_of(const std::string& picture, uint32_t width, const PixelRect& rect)
{
    std::vector<uint8_t> pixels;
    for (uint32_t y = rect.y; y < rect.bottom(); ++y) {
        // Each row of rect is a contiguous run of rect.width * 4 bytes. For rect {150, 250, 100,
        // 50} in a 1024-wide picture, the first row starts at (250 * 1024 + 150) * 4 = 1024600 and
        // runs 400 bytes.
        const size_t at = (static_cast<size_t>(y) * width + rect.x) * 4;
        pixels.insert(pixels.end(), picture.begin() + at, picture.begin() + at + rect.width * 4);
    }
    return pixels;
}

TEST_F(icon_install_test, icon_writes_the_cells_as_a_png_from_a_sheet_or_the_game)
{
    files.write("/player_dxt5.dds", player);
    files.write("/player_rgba.dds", sheet_file("player_rgba.dds"));
    const PixelRect rect{150, 250, 100, 50};  // column 3, row 5, 2 x 1 cells
    struct Row {
        const char* what;
        std::string source;  // the arguments that name the sheet
        std::string decoded;  // the sheet as an independent reader decodes it
        // The tolerance allows 2 for a DXT5 sheet, whose decoders may round in-between colours
        // differently, and 0 for an uncompressed one.
        int tolerance;
    } rows[] = {
        {"a DXT5 sheet", "--sheet " + files.path() + "/player_dxt5.dds", sheet_file("player_dxt5.rgba"), 2},
        {"a 32-bit sheet", "--sheet " + files.path() + "/player_rgba.dds", sheet_file("player_rgba.rgba"), 0},
        {"the game's loose sheet", "--game " + game.path(), sheet_file("player_dxt5.rgba"), 2},
    };
    game.write(SHEET, player);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string out = files.path() + "/icon.png";
        const ProgramRun run = run_command(build_path(CLI_PROGRAM) + " icon 3 5 --size 2x1 " + row.source + " --out " + out, files);
        ASSERT_EQ(run.status, 0) << run.err;
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels = png_pixels(files.read("/icon.png"), width, height);
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, 50);
        EXPECT_LE(largest_difference(pixels, pixels_of(row.decoded, 1024, rect)), row.tolerance);
    }

    TempDirectory archived;
    archived.write("\\gamedata.db0", game_archive_bytes({stored_member("textures\\ui\\ui_icon_equipment.dds", player)}));
    // Without --size, the PNG is compared with one 50 x 50 cell. The sheet comes from the archived
    // member, since archived has no loose sheet.
    const ProgramRun from_archive = run_command(
        build_path(CLI_PROGRAM) + " icon 3 5 --game " + archived.path() + " --out " + files.path() + "/archived.png", files);
    ASSERT_EQ(from_archive.status, 0) << from_archive.err;
    int width = 0, height = 0;
    EXPECT_LE(largest_difference(png_pixels(files.read("/archived.png"), width, height),
                                 pixels_of(sheet_file("player_dxt5.rgba"), 1024, {150, 250, 50, 50})), 2);

    // Column 20 begins at pixel 1000, so a one-cell icon would end at 1050, past the 1024-pixel
    // sheet. The program refuses and writes no file.
    const ProgramRun outside = run_command(
        build_path(CLI_PROGRAM) + " icon 20 3 --size 1x1 --game " + game.path() + " --out " + files.path() + "/outside.png", files);
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(message(outside.err), "The icon (column 20, row 3, 1 x 1 cells) lies outside the icon sheet of 1024 x 1024 pixels. "
                           "Nothing was written.\n");
    EXPECT_FALSE(files.exists("/outside.png"));
}

}  // namespace
