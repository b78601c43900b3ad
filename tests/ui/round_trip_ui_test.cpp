// The editor and simmerlok-cli.exe meet through item files and packages: one form, saved by the
// editor and taken on by the command line tool, must give the player the same game, byte for byte,
// as the editor's own Cook or Export of that form, and a package must give the item file back.
#include "editor_session.h"
#include "model/item_file.h"
#include "pair_install.h"
#include "tests/unit/stock_source.h"

#include <filesystem>
#include <iterator>
#include <map>

static const std::string CLI = windows_path(CLI_PROGRAM);
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const STRING_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const char* const MODEL = "\\gamedata\\meshes\\food\\rye\\rye.ogf";
static const char* const HUD_MODEL = "\\gamedata\\meshes\\food\\rye\\rye_hud.ogf";
static const char* const ICON_SHEET = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";

// Game files with zero bytes and separator bytes inside, as real ones have.
static const std::string MODEL_BYTES("OGF\0\x01rye\xF2" "mesh", 13);
static const std::string HUD_MODEL_BYTES("OGF\0\0hud\xF2", 9);
static const std::string ICON_SHEET_BYTES("DDS \x7C\0\0\0sheet", 13);

// Every record of the store holds the local time of its commit ("when = 2026-12-12 15:40:07"), which
// two commits share only by chance: that value alone is blanked, every other byte is compared.
static std::map<std::string, std::string> without_commit_time(std::map<std::string, std::string> tree)
{
    for (auto& [path, bytes] : tree) {
        const bool record = path.rfind("gamedata/simmerlok/items/", 0) == 0 && path.size() > 4 &&
                            path.compare(path.size() - 4, 4, ".ltx") == 0;
        if (!record) continue;
        const size_t when = bytes.find("\r\nwhen = ");
        if (when == std::string::npos) {
            ADD_FAILURE() << path << " holds no time";
            continue;
        }
        const size_t start = when + 9;
        bytes.replace(start, bytes.find("\r\n", start) - start, "(time)");
    }
    return tree;
}

class round_trip_ui_test : public EditorSession {
protected:
    TempDirectory files;  // item files, and what the command line tool prints

    // simmerlok-cli.exe run to its end with these arguments (paths without blanks).
    ProgramRun cli(const std::string& arguments) { return run_command(CLI + " " + arguments, files); }

    // A form that uses what an item file must carry over: a description of several lines with a
    // backslash before an "n", an empty line, XML's special characters and bytes above 127 (a word
    // in Windows-1251); four property lines.
    void fill_rye_loaf()
    {
        set_control_text(main_window, IDC_FOOD_NAME, "Rye Loaf");
        set_control_text(main_window, IDC_FOOD_WEIGHT, "0.45");
        set_control_text(main_window, IDC_FOOD_COST, "120");
        set_control_text(main_window, IDC_FOOD_MODEL, "food\\rye\\rye.ogf");
        set_control_text(main_window, IDC_FOOD_DESCRIPTION, "Dark & dense \xE1\xF3\xEB\xEA\xE0.\r\nBaked in C:\\new ovens.\r\n\r\nKeeps <a week>.");
        set_control_text(main_window, IDC_GRID_WIDTH, "2");
        set_control_text(main_window, IDC_ICON_X, "4");
        set_control_text(main_window, IDC_ICON_Y, "17");
        click_button(main_window, IDC_CLEAR_PROPERTIES);
        const char* const lines[][2] = {
            {"eat_health", "0.1"}, {"eat_satiety", "0.4"}, {"eat_power", "-0.05"}, {"eat_alcohol", "0.01"}};
        for (size_t i = 0; i < std::size(lines); ++i) {
            set_control_text(main_window, IDC_PROPERTY_KEY, lines[i][0]);
            set_control_text(main_window, IDC_PROPERTY_VALUE, lines[i][1]);
            click_button(main_window, IDC_ADD_PROPERTY);
            ASSERT_TRUE(wait_until([&] { return list_box_items(main_window, IDC_PROPERTY_LIST).size() == i + 1; }));
        }
    }

    // The form saved through "Save Item As..." to files\rye.item; its path.
    std::string save_item()
    {
        const std::string path = files.file("\\rye.item");
        choose_file(IDM_SAVE_ITEM_AS, "Save As", path);
        EXPECT_TRUE(wait_until([&] { return files.exists("\\rye.item"); })) << "no item file";
        return path;
    }
};

TEST_F(round_trip_ui_test, saved_item_cooked_by_the_cli_gives_the_game_files_of_the_editors_cook)
{
    // Two of the six files are missing, so both Cooks also restore them from the copies they carry.
    TempDirectory cli_game;
    for (const TempDirectory* start : {&game, &cli_game}) {
        write_stock_game(*start);
        std::filesystem::remove(start->file("\\gamedata\\config\\misc\\trade_dolg.ltx"));
        std::filesystem::remove(start->file(STRING_TABLE));
    }

    start_editor();
    fill_rye_loaf();
    const std::string item_file = save_item();
    HWND options = open_dialog(IDC_COOK, "Cook Options");
    ASSERT_NE(options, nullptr);
    set_checked(options, IDC_SUPPLY_TO_TRADERS, true);
    click_button(options, IDC_COOK_NOW);
    EXPECT_EQ(answer_message_box(editor, "Success"), "Cooking completed.");

    const ProgramRun cooked = cli("cook " + item_file + " --game " + cli_game.path() + " --traders");
    EXPECT_EQ(cooked.status, 0) << cooked.err;
    EXPECT_NE(cooked.out.find("Cooking completed."), std::string::npos) << cooked.out;
    EXPECT_NE(game.read(ITEMS).find("\r\n[rye_loaf]:identity_immunities\r\n"), std::string::npos);
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\trade_dolg.ltx").find("\r\nrye_loaf = "), std::string::npos);
    expect_same_tree(without_commit_time(cli_game.tree()), without_commit_time(game.tree()));
}

TEST_F(round_trip_ui_test, cli_export_installs_as_the_editors_export_and_inspect_gives_the_item_file_back)
{
    game.write(MODEL, MODEL_BYTES);
    game.write(HUD_MODEL, HUD_MODEL_BYTES);
    game.write(ICON_SHEET, ICON_SHEET_BYTES);
    start_editor();
    fill_rye_loaf();
    const std::string item_file = save_item();

    TempDirectory editor_pair, cli_pair;
    HWND options = open_dialog(IDC_EXPORT, "Export Options");
    ASSERT_NE(options, nullptr);
    set_checked(options, IDC_EXPORT_MODEL, true);
    set_checked(options, IDC_EXPORT_ICON_SHEET, true);
    set_control_text(options, IDC_EXPORT_AUTHOR, "Vasya");
    set_control_text(options, IDC_EXPORT_WEBSITE, "www.example.org/rye");
    click_button(options, IDC_EXPORT_NOW);
    answer_file_dialog("Save As", editor_pair.file("\\Rye.exe"));
    EXPECT_EQ(answer_message_box(editor, "Success"), "Export Completed.");

    // The Windows program carries the installer its build made, as the editor does.
    const ProgramRun exported = cli("export " + item_file + " " + cli_pair.file("\\Rye.exe") + " --game " + game.path() +
                                    " --model --icon-sheet --author Vasya --website www.example.org/rye");
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(cli_pair.tree() == editor_pair.tree()) << "the pairs differ";  // each holds a whole installer

    // Each pair's installer puts the item into its own copy of a game whose icon sheet it replaces.
    TempDirectory from_editor, from_cli;
    for (const TempDirectory* target : {&from_editor, &from_cli}) {
        write_stock_game(*target);
        target->write(ICON_SHEET, "the player's icon sheet");
    }
    set_registry_install_path(from_editor.path());
    EXPECT_EQ(install_pair(editor_pair.file("\\Rye.exe"), editor_pair.path()), "Installation Completed.");
    set_registry_install_path(from_cli.path());
    EXPECT_EQ(install_pair(cli_pair.file("\\Rye.exe"), cli_pair.path()), "Installation Completed.");
    expect_same_tree(without_commit_time(from_cli.tree()), without_commit_time(from_editor.tree()));
    EXPECT_EQ(from_cli.read(MODEL), MODEL_BYTES);
    EXPECT_EQ(from_cli.read(HUD_MODEL), HUD_MODEL_BYTES);
    EXPECT_EQ(from_cli.read(ICON_SHEET), ICON_SHEET_BYTES);
    EXPECT_NE(from_cli.read(ITEMS).find("\r\ninv_grid_y = 17\r\ncost = 120\r\n"), std::string::npos);
    EXPECT_NE(from_cli.read(ITEMS).find("\r\neat_power = -0.05\r\neat_alcohol = 0.01\r\nslot = 4\r\n"), std::string::npos);
    EXPECT_NE(from_cli.read(STRING_TABLE).find("\t<string id=\"enc_equipment_food_rye_loaf\">\r\n"
                                               "\t\t<text>Dark &amp; dense \xE1\xF3\xEB\xEA\xE0.\r\nBaked in C:\\new ovens.\r\n\r\n"
                                               "Keeps &lt;a week&gt;.</text>\r\n"
                                               "\t</string>\r\n"
                                               "\t<string id=\"RyeLoaf\">\r\n"
                                               "\t\t<text>Rye Loaf</text>\r\n"
                                               "\t</string>\r\n"
                                               "</string_table>"),
              std::string::npos);

    // The editor's package read back by inspect gives the item file the editor saved.
    const ProgramRun inspected = cli("inspect " + editor_pair.file("\\Rye.zpk") + " --item " + files.file("\\back.item"));
    EXPECT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_EQ(files.read("\\back.item"), files.read("\\rye.item"));
}

// "т" is the byte 0xF2 in Windows-1251, the package's separator. Typed into the name, the
// description, a property line and the author, it reaches the player's game exactly as typed, and
// inspect shows it.
TEST_F(round_trip_ui_test, cyrillic_text_full_of_te_reaches_the_game_through_export_and_the_installer)
{
    const std::string name = "\xD2\xEE\xF0\xF2 \xF2\xB8\xF2\xE8";  // Торт тёти
    const std::string item_id = "\xD2\xEE\xF0\xF2_\xF2\xB8\xF2\xE8";  // only A to Z are lowered
    const std::string description =  // Сладкий торт.\r\nТесто с творогом.
        "\xD1\xEB\xE0\xE4\xEA\xE8\xE9 \xF2\xEE\xF0\xF2.\r\n\xD2\xE5\xF1\xF2\xEE \xF1 \xF2\xE2\xEE\xF0\xEE\xE3\xEE\xEC.";
    const std::string property_value = "\xF2\xEE\xF0\xF2\xE8\xEA";  // тортик
    const std::string author = "\xC0\xED\xF2\xEE\xED \xD2\xE8\xF2\xEE\xE2";  // Антон Титов
    start_editor();
    set_control_text(main_window, IDC_FOOD_NAME, name);
    set_control_text(main_window, IDC_FOOD_DESCRIPTION, description);
    click_button(main_window, IDC_CLEAR_PROPERTIES);
    set_control_text(main_window, IDC_PROPERTY_KEY, "inv_name_short");
    set_control_text(main_window, IDC_PROPERTY_VALUE, property_value);
    click_button(main_window, IDC_ADD_PROPERTY);
    ASSERT_TRUE(wait_until([&] { return list_box_items(main_window, IDC_PROPERTY_LIST).size() == 1; }));

    TempDirectory pair;
    HWND options = open_dialog(IDC_EXPORT, "Export Options");
    ASSERT_NE(options, nullptr);
    set_control_text(options, IDC_EXPORT_AUTHOR, author);
    click_button(options, IDC_EXPORT_NOW);
    answer_file_dialog("Save As", pair.file("\\Cake.exe"));
    EXPECT_EQ(answer_message_box(editor, "Success"), "Export Completed.");

    TempDirectory player;
    write_stock_game(player);
    set_registry_install_path(player.path());
    EXPECT_EQ(install_pair(pair.file("\\Cake.exe"), pair.path()), "Installation Completed.");
    const std::string items = player.read(ITEMS);
    EXPECT_NE(items.find("\r\n[" + item_id + "]:identity_immunities\r\n"), std::string::npos) << items;
    EXPECT_NE(items.find("\r\ninv_name = " + name + "\r\ninv_name_short = " + name + "\r\n"), std::string::npos);
    EXPECT_NE(items.find("\r\ninv_name_short = " + property_value + "\r\n"), std::string::npos);
    EXPECT_NE(player.read(STRING_TABLE).find("\t<string id=\"enc_equipment_food_" + item_id + "\">\r\n\t\t<text>" +
                                             description + "</text>\r\n"),
              std::string::npos);

    const ProgramRun inspected = cli("inspect " + pair.file("\\Cake.zpk"));
    EXPECT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_NE(inspected.out.find("Name:        " + name), std::string::npos) << inspected.out;
    EXPECT_NE(inspected.out.find("Author:      " + author), std::string::npos) << inspected.out;
    EXPECT_NE(inspected.out.find("inv_name_short = " + property_value), std::string::npos) << inspected.out;
}

// Cook again and an item back from the game, by simmerlok-cli.exe itself.
TEST_F(round_trip_ui_test, the_cli_program_cooks_an_item_again_in_place_and_gives_it_back)
{
    write_stock_game(game);
    FoodItem pie = pie_item();
    pie.description = "Warm & <fresh>, 100%";
    std::string message;
    const std::string item_file = files.file("\\pie.item");
    ASSERT_TRUE(save_item_file(item_file, pie, message)) << message;
    const ProgramRun cooked = cli("cook " + item_file + " --traders --game " + game.path());
    EXPECT_EQ(cooked.status, 0) << cooked.err;

    const std::string back = files.file("\\back.item");
    const ProgramRun given = cli("item-from-game Pie --out " + back + " --game " + game.path());
    EXPECT_EQ(given.status, 0) << given.err;
    FoodItem read;
    ASSERT_TRUE(load_item_file(back, read, message)) << message;
    EXPECT_EQ(item_fields(read), item_fields(pie));

    std::map<std::string, std::string> six;
    for (const StockGameFile& file : STOCK_GAME_FILES) six[file.relative_path] = game.read(file.relative_path);
    const ProgramRun again = cli("cook " + back + " --traders --replace --game " + game.path());
    EXPECT_EQ(again.status, 0) << again.err;
    for (const StockGameFile& file : STOCK_GAME_FILES)
        EXPECT_TRUE(game.read(file.relative_path) == six[file.relative_path]) << file.relative_path;

    const ProgramRun refused = cli("cook " + item_file + " --game " + game.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The name of the Item you are trying to create already exists."), std::string::npos)
        << refused.err;
}
