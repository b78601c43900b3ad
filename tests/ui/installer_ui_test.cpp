// The installer as a player uses it: an exported pair (installer and package) in a directory, started
// from there, its window, Install, and what Install writes into a game directory.
#include "game_session.h"
#include "tests/unit/icon_sheets.h"
#include "image/icon_merge.h"
#include "installer/resource.h"
#include "package/package_format.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

// windows_path turns the build's path into the form the Win32 calls below accept.
static const std::string INSTALLER = windows_path(INSTALLER_PROGRAM);
// The installer's test build, which honours the test-only stop of a commit (tests/unit/commit_stop.h).
static const std::string STOPPABLE_INSTALLER = windows_path(STOPPABLE_INSTALLER_PROGRAM);
static const char* const WINDOW_CAPTION = "S.T.A.L.K.E.R Installer";

// STOCK_NAMES and STOCK_PATHS are parallel: entry i of one is the file copied to entry i of the
// other, and the first four are the trader files counted after an install.
static const char* const STOCK_NAMES[] = {
    "trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx", "trade_dolg.ltx",
    "items.ltx",        "string_table_enc_equipment.xml",
};
static const char* const STOCK_PATHS[] = {
    "\\gamedata\\config\\misc\\trade_barman.ltx", "\\gamedata\\config\\misc\\trade_ecolog.ltx",
    "\\gamedata\\config\\misc\\trade_freedom.ltx", "\\gamedata\\config\\misc\\trade_dolg.ltx",
    "\\gamedata\\config\\misc\\items.ltx",        "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml",
};
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const STRING_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const char* const MODEL = "\\gamedata\\meshes\\food\\bun\\bun.ogf";
static const char* const HUD_MODEL = "\\gamedata\\meshes\\food\\bun\\bun_hud.ogf";
static const char* const ICON_SHEET = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";

// Attached files with zero bytes and separator bytes inside, as real models have.
static const std::string MODEL_BYTES("OGF\0\x01model\xF2" "body", 15);
// Eight bytes, so both zero bytes and the tail are kept.
static const std::string HUD_MODEL_BYTES("OGF\0\0hud", 8);
// Fourteen bytes, the three zero bytes included, for the same reason as MODEL_BYTES.
static const std::string ICON_SHEET_BYTES("DDS \x7C\0\0\0sheet\xF2", 14);

// What Install appends to items.ltx for the item of make_item.
static const std::string TASTY_BUN_SECTION =
    "\r\n"
    "\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    ";; Tasty Bun - Created using Simmerlok (https://simmerlok.example.org/)\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    "\r\n"
    "[tasty_bun]:identity_immunities\r\n"
    "GroupControlSection = spawn_group\r\n"
    "discovery_dependency = \r\n"
    "$spawn = \"food and drugs\\tasty_bun\"\r\n"
    "class = II_FOOD\r\n"
    "cform = skeleton\r\n"
    "visual = food\\bun\\bun.ogf\r\n"
    "description = enc_equipment_food_tasty_bun\r\n"
    "inv_name = Tasty Bun\r\n"
    "inv_name_short = Tasty Bun\r\n"
    "inv_weight = 0.4\r\n"
    "inv_grid_width = 1\r\n"
    "inv_grid_height = 2\r\n"
    "inv_grid_x = 11\r\n"
    "inv_grid_y = 9\r\n"
    "cost = 1250\r\n"
    "attach_angle_offset = -0.287979, 1.560923, 1.544060\r\n"
    "attach_position_offset = 0.096910, -0.013594, 0.107925\r\n"
    "attach_bone_name = bip01_r_hand\r\n"
    "auto_attach = false\r\n"
    "bone_name = bip01_r_hand\r\n"
    "position_offset = 0.0,0.0,0.0\r\n"
    "angle_offset = 1.570790,1.570790,3.92699\r\n"
    "eat_health = 0.05\r\n"
    "eat_satiety = 0.2\r\n"
    "slot = 4\r\n"
    "animation_slot = 4\r\n"
    "hud = wpn_vodka_hud\r\n";

static std::string stock_file(const std::string& name)
{
    // The file is opened in binary so CR LF pairs reach the comparisons unchanged.
    std::ifstream in(windows_path(STOCK_DIRECTORY) + "\\" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    // The whole file is read; if it is missing the EXPECT fails and an empty string comes back,
    // which makes the later comparisons fail too.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stock string table after Install of make_item's item.
static std::string string_table_with_tasty_bun()
{
    const std::string stock_table = stock_file("string_table_enc_equipment.xml");
    // Everything before the closing tag is kept, and the two new entries, the description and the
    // name, are added before a new closing tag.
    return stock_table.substr(0, stock_table.find("</string_table>")) +
           "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
           "\t\t<text>Fresh bread.\r\nStill warm.</text>\r\n"
           "\t</string>\r\n"
           "\t<string id=\"TastyBun\">\r\n"
           "\t\t<text>Tasty Bun</text>\r\n"
           "\t</string>\r\n"
           "</string_table>";
}

// The defaults match TASTY_BUN_SECTION: name, weight, cost, model, grid size, icon place and the
// two properties appear there.
static FoodItem make_item(const std::string& name = "Tasty Bun", const std::string& model = "food\\bun\\bun.ogf")
{
    FoodItem item;
    item.name = name;
    item.weight = "0.4";
    item.cost = "1250";
    item.model = model;
    item.description = "Fresh bread.\r\nStill warm.";
    item.grid_width = "1";
    item.grid_height = "2";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = {"eat_health = 0.05", "eat_satiety = 0.2"};
    return item;
}

static size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Searching again from at + 1 counts overlapping matches; in "aaa", "aa" counts twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class installer_ui_test : public GameSession {
protected:
    // Both files of the pair live here, and by default the installer runs with this as its current
    // directory, where it looks for the package.
    TempDirectory export_directory;  // holds the pair; the installer's current directory
    RunningProgram installer;
    HWND window = nullptr;

    std::string installer_path() const { return export_directory.file("\\Tasty.exe"); }

    // Lays out the pair as Export does: Tasty.exe and the scrambled Tasty.zpk side by side.
    void export_pair(const FoodItem& item, const std::string& author, const std::string& website,
                     const PackageAttachments& attachments = {})
    {
        std::string package = build_package(item, author, website, "bob", attachments);
        // The package is scrambled before it is written, as Export leaves it, so the installer
        // reads the scrambled form.
        scramble_package(package);
        export_directory.write("\\Tasty.zpk", package);
        // The installer copy goes beside the package under the name the package shares.
        copy_installer();
    }

    void copy_installer() { ASSERT_TRUE(CopyFileA(INSTALLER.c_str(), installer_path().c_str(), FALSE)); }

    void export_with_all_attachments()
    {
        PackageAttachments attachments;
        attachments.model = &MODEL_BYTES;
        attachments.hud_model = &HUD_MODEL_BYTES;
        attachments.icon_sheet = &ICON_SHEET_BYTES;
        export_pair(make_item(), "Vasya", "www.example.org/bun", attachments);
    }

    void start_installer(const std::string& working_directory = "")
    {
        // An empty working_directory means the export directory; another one starts the installer
        // away from its package.
        ASSERT_TRUE(start_program(installer_path(),
                                  working_directory.empty() ? export_directory.path() : working_directory, installer));
    }

    // The window shows only once its set-up, with any box it raised, is over.
    void wait_for_installer_window()
    {
        window = wait_for_window(installer, "#32770", WINDOW_CAPTION);
        ASSERT_NE(window, nullptr) << "no installer window";
    }

    // Presses "Install" and answers the box titled title; its text, or empty when none came. The
    // window is enabled again afterwards.
    std::string install(const std::string& title)
    {
        click_button(window, IDC_INSTALL);
        // answer_message_box returns the box's text, or empty when no box with that title came.
        std::string text = answer_message_box(installer, title);
        // Install disables the window while it runs; waiting for it to be enabled again makes sure
        // the install is over before the test reads files.
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(window) != FALSE; })) << "window left disabled";
        return text;
    }

    void put_stock_files()
    {
        // Each stock file is copied to its path inside the game directory, making the game look
        // unpacked.
        for (size_t i = 0; i < std::size(STOCK_NAMES); ++i) game.write(STOCK_PATHS[i], stock_file(STOCK_NAMES[i]));
    }

    // Every file Install may touch, for comparing before and after a refused Install.
    std::string game_snapshot() const
    {
        std::string all;
        // The '|' after each file keeps contents apart, so moving bytes from one file to the next
        // still changes the snapshot.
        for (const char* path : STOCK_PATHS) all += game.read(path) + '|';
        for (const char* path : {MODEL, HUD_MODEL, ICON_SHEET}) all += game.read(path) + '|';
        return all;
    }
};

TEST_F(installer_ui_test, shows_the_registry_directory_and_the_package_description)
{
    struct {
        const char* name;
        std::string item_name, cost, author, website;
        const char* description;
    } cases[] = {
        {"author and website left empty", "Bread", "40", "", "",
         "This will add the Bread item to your S.T.A.L.K.E.R game, it will be avalible to purchase for 40ru from "
         "all zone traders.\n\nAuthor: \nWebsite: "},
        {"all four values", "Tasty Bun", "-7", "Vasya", "www.example.org/bun",
         "This will add the Tasty Bun item to your S.T.A.L.K.E.R game, it will be avalible to purchase for -7ru "
         "from all zone traders.\n\nAuthor: Vasya\nWebsite: www.example.org/bun"},
    };
    // Each row exports a new pair over the last and starts its own installer, which is stopped at
    // the end of the row.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FoodItem item = make_item(row.item_name);
        item.cost = row.cost;
        export_pair(item, row.author, row.website);
        start_installer();
        wait_for_installer_window();
        // The directory field shows the path the registry value gives, the game directory set in
        // SetUp.
        EXPECT_EQ(control_text(window, IDC_GAME_DIRECTORY), game.path());
        EXPECT_EQ(control_text(window, IDC_DESCRIPTION), row.description);
        EXPECT_EQ(control_text(window, IDC_BRAND), "Orvandel");
        // The package built here has no icon sheet, so the picture control holds no bitmap.
        EXPECT_EQ(SendDlgItemMessageA(window, IDC_ICON_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "a package without a sheet";

        // Escape arrives as command 2, the directory field's id, and does nothing.
        press_escape(window);
        // UI_ABSENCE_MS gives the window time to react, so an unchanged, visible window afterwards
        // shows that Escape did nothing.
        Sleep(UI_ABSENCE_MS);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(control_text(window, IDC_GAME_DIRECTORY), game.path());
        // The running installer is stopped before the next row starts another.
        stop_started_programs();
    }
}

TEST_F(installer_ui_test, install_writes_every_file_then_refuses_the_same_item)
{
    put_stock_files();
    // The model's folders are made ahead so that old files can stand where Install will write.
    game.make_directory("\\gamedata\\meshes");
    game.make_directory("\\gamedata\\meshes\\food");
    game.make_directory("\\gamedata\\meshes\\food\\bun");
    game.write(MODEL, "old model");
    game.write(ICON_SHEET, "the player's old icon sheet");
    export_with_all_attachments();
    start_installer();
    wait_for_installer_window();

    // "Success" names the box that should appear, and its text is checked.
    EXPECT_EQ(install("Success"), "Installation Completed.");
    // The section is appended after the stock file's last byte, beginning with its own blank
    // lines.
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
    EXPECT_EQ(game.read(STRING_TABLE), string_table_with_tasty_bun());
    size_t trader_lines = 0;
    // Only the first four stock paths are trader files; 24 lines in total are expected across
    // them.
    for (size_t i = 0; i < 4; ++i) trader_lines += count_of(game.read(STOCK_PATHS[i]), "\r\ntasty_bun = ");
    EXPECT_EQ(trader_lines, 24u);
    const std::string barman = game.read(STOCK_PATHS[0]);
    // Each match needs the line directly after its section header, so it also checks that the line
    // went into the right section.
    EXPECT_NE(barman.find("[barman_generic_buy]\r\ntasty_bun = 0.3, 0.1\r\n"), std::string::npos);
    EXPECT_NE(barman.find("[supplies_start]\r\ntasty_bun = 10, 0.5\r\n"), std::string::npos);
    EXPECT_NE(barman.find("[barman_start_sell]\r\ntasty_bun = 1, 3\r\n"), std::string::npos);
    EXPECT_EQ(game.read(MODEL), MODEL_BYTES);
    EXPECT_EQ(game.read(HUD_MODEL), HUD_MODEL_BYTES);
    // The package's sheet replaces the old one byte for byte here, because these bytes are not a
    // sheet that can be merged cell by cell.
    EXPECT_EQ(game.read(ICON_SHEET), ICON_SHEET_BYTES);

    // The window stays open; a second press reads the package again and finds the name in items.ltx.
    const std::string after_first = game_snapshot();
    EXPECT_EQ(install("Error"), "The name of the Item you are trying to install already exists.");
    // The refused second install must leave every file it could touch exactly as the first left
    // it.
    EXPECT_EQ(game_snapshot(), after_first);
}

TEST_F(installer_ui_test, an_icon_goes_into_the_players_sheet_cell_by_cell)
{
    put_stock_files();
    const std::string player = sheet_file("player_dxt5.dds"), package_sheet = sheet_file("package_dxt5.dds");
    game.write(ICON_SHEET, player);
    FoodItem item = make_item();
    // The item takes 2 × 1 cells at column 3, row 5, the same place passed to expect_icon_merged
    // below.
    item.icon_x = "3", item.icon_y = "5", item.grid_width = "2", item.grid_height = "1";
    PackageAttachments attachments;
    attachments.icon_sheet = &package_sheet;
    export_pair(item, "Vasya", "www.example.org/bun", attachments);
    start_installer();
    wait_for_installer_window();
    // With a sheet in the package, the installer shows its icon before anything is installed.
    EXPECT_NE(SendDlgItemMessageA(window, IDC_ICON_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "no icon shown";

    EXPECT_EQ(install("Success"), "Installation Completed.");
    // The player's sheet must keep its own pixels outside those cells and take the package's
    // inside them.
    expect_icon_merged(player, game.read(ICON_SHEET), package_sheet, {3, 5, 2, 1}, 24);
}

TEST_F(installer_ui_test, a_russian_game_gets_the_text_in_its_russian_table_and_a_bad_language_setting_is_refused)
{
    static const char* const LOCALIZATION = "\\gamedata\\config\\localization.ltx";
    static const char* const RUSSIAN_TABLE = "\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml";
    put_stock_files();
    game.write(RUSSIAN_TABLE, stock_file("string_table_enc_equipment.xml"));
    // "eng/rus" is not a single language, so the install must stop before changing anything.
    game.write(LOCALIZATION, "[string_table]\r\nlanguage = eng/rus\r\n");
    export_pair(make_item(), "Vasya", "www.example.org/bun");
    start_installer();
    wait_for_installer_window();

    const auto before = game.tree();
    EXPECT_EQ(install("Error"), "The game's language setting in '" + game.path() + LOCALIZATION +
                                    "' cannot be used: 'eng/rus'. Nothing was changed.");
    // tree() lists the whole game directory, so no file may appear, vanish or change on refusal.
    EXPECT_TRUE(game.tree() == before);

    // With language set to rus, the text goes into the Russian table and the English one is left
    // as stock.
    game.write(LOCALIZATION, "[string_table]\r\nlanguage = rus\r\n");
    EXPECT_EQ(install("Success"), "Installation Completed.");
    EXPECT_EQ(game.read(RUSSIAN_TABLE), string_table_with_tasty_bun());
    EXPECT_EQ(game.read(STRING_TABLE), stock_file("string_table_enc_equipment.xml"));
}

// A package as Export wrote it before a text field could carry 0xF2: spelt out here byte by byte, not
// built by the code under test, with Windows-1251 letters in the author and 0xF2 inside the model.
// The installer reads it as it always did and writes exactly what it always wrote.
TEST_F(installer_ui_test, package_written_before_installs_as_it_always_did)
{
    put_stock_files();
    // '|' stands in for the separator here only for readability and is replaced next; the author
    // field ends directly in "[Food Properties]" with no separator between them.
    std::string package = "Tasty Bun|0.4|1250|food\\bun\\bun.ogf|Fresh bread.\r\nStill warm.|1|2|11|9|\xC2\xE0\xF1\xFF|"
                          "www.example.org/bun|bob[Food Properties]|eat_health = 0.05|eat_satiety = 0.2|"
                          "[Food Properties]|[Model Attachment]|";
    // The replacement runs before the models are appended, so the model bytes keep any byte they
    // hold.
    for (char& c : package)
        if (c == '|') c = '\xF2';
    package += MODEL_BYTES + "\xF2[Model Attachment]\xF2[Model HUD Attachment]\xF2" + HUD_MODEL_BYTES +
               "\xF2[Model HUD Attachment]\xF2";
    // The key is the low byte of the final length, so nothing may be appended after this; a
    // 300-byte package, for example, has every byte XORed with 44.
    for (char& c : package) c = static_cast<char>(c ^ static_cast<char>(package.size() % 256));
    export_directory.write("\\Tasty.zpk", package);
    // copy_installer is used instead of export_pair so that the package bytes above are not
    // rebuilt by the code under test.
    copy_installer();
    start_installer();
    wait_for_installer_window();
    EXPECT_EQ(control_text(window, IDC_DESCRIPTION),
              "This will add the Tasty Bun item to your S.T.A.L.K.E.R game, it will be avalible to purchase for 1250ru "
              "from all zone traders.\n\nAuthor: \xC2\xE0\xF1\xFF\nWebsite: www.example.org/bun");

    EXPECT_EQ(install("Success"), "Installation Completed.");
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
    EXPECT_EQ(game.read(STRING_TABLE), string_table_with_tasty_bun());
    EXPECT_EQ(game.read(MODEL), MODEL_BYTES);
    EXPECT_EQ(game.read(HUD_MODEL), HUD_MODEL_BYTES);
}

TEST_F(installer_ui_test, read_only_items_ltx_fails_the_whole_install_until_made_writable)
{
    put_stock_files();
    export_with_all_attachments();
    // With items.ltx read-only, the install must fail as a whole and leave the tree unchanged.
    game.set_read_only(ITEMS, true);
    const auto before = game.tree();
    start_installer();
    wait_for_installer_window();

    EXPECT_EQ(install("Error"), "The item was not installed: '" + game.file(ITEMS) +
                                    "' could not be written (it is read-only). Nothing was changed.");
    EXPECT_EQ(game.tree(), before);

    // The model's folders did not exist: they are made, and the model the item names is there.
    game.set_read_only(ITEMS, false);
    // After the attribute is cleared, the same window can install; the section must appear only
    // once, so the failed try wrote nothing.
    EXPECT_EQ(install("Success"), "Installation Completed.");
    EXPECT_EQ(count_of(game.read(ITEMS), "[tasty_bun]"), 1u);
    EXPECT_EQ(game.read(MODEL), MODEL_BYTES);
    EXPECT_EQ(game.read(HUD_MODEL), HUD_MODEL_BYTES);
}

TEST_F(installer_ui_test, directory_field_naming_a_file_is_refused)
{
    put_stock_files();
    export_with_all_attachments();
    start_installer();
    wait_for_installer_window();
    // The field names an existing file, which must not pass as a directory.
    set_control_text(window, IDC_GAME_DIRECTORY, game.file(ITEMS));
    const auto before = game.tree();

    EXPECT_EQ(install("Error"), "The install directory does not exist.");
    EXPECT_EQ(game.tree(), before);
}

// A process killed in the middle of its commit: the next start of the installer puts every file back.
TEST_F(installer_ui_test, install_killed_after_a_rename_is_rolled_back_at_the_next_start)
{
    put_stock_files();
    game.write(ICON_SHEET, "the player's old icon sheet");
    export_with_all_attachments();
    const auto before = game.tree();
    // Six configuration files and the icon sheet are set aside and replaced, two new models moved in.
    for (int stop_after : {1, 8, 16}) {
        SCOPED_TRACE("stopped after rename " + std::to_string(stop_after));
        // The stoppable build replaces the copy each time, because the released installer is
        // copied back over it later in the row.
        ASSERT_TRUE(CopyFileA(STOPPABLE_INSTALLER.c_str(), installer_path().c_str(), FALSE));
        // The variable is set only while the installer starts so the child inherits it; it is
        // cleared at once so later starts do not stop.
        SetEnvironmentVariableA("SIMMERLOK_STOP_AFTER_MOVE", std::to_string(stop_after).c_str());
        start_installer();
        SetEnvironmentVariableA("SIMMERLOK_STOP_AFTER_MOVE", nullptr);
        wait_for_installer_window();
        click_button(window, IDC_INSTALL);
        DWORD code = 0;
        ASSERT_TRUE(wait_for_exit(installer, code));
        // Exit code 3 and the journal left in the game directory show that the commit was stopped
        // partway.
        EXPECT_EQ(code, 3u);
        EXPECT_TRUE(game.exists("\\gamedata\\simmerlok.journal"));

        copy_installer();  // the released installer recovers
        start_installer();
        wait_for_installer_window();
        // Starting the released installer reads the journal and puts the tree back as it was
        // before the install.
        EXPECT_EQ(game.tree(), before);
        stop_started_programs();
    }
}

// Steam writes its folder with forward slashes and in lower case; its library file names the
// library holding the game, whose manifest names the game's folder.
TEST_F(installer_ui_test, shows_and_installs_into_a_steam_game)
{
    // Without the registry value, detection has to follow the Steam path set below.
    set_registry_install_path("");
    TempDirectory steam, library;
    std::string steam_path = steam.path();
    // Every backslash becomes '/' and every letter lower case, as the overview comment describes
    // that folder.
    for (char& c : steam_path) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string library_path;
    // Backslashes are doubled because the library file escapes them inside quoted strings.
    for (char c : library.path()) library_path += c == '\\' ? std::string("\\\\") : std::string(1, c);
    steam.write("\\steamapps\\libraryfolders.vdf",
                "\"libraryfolders\"\r\n{\r\n\t\"0\"\r\n\t{\r\n\t\t\"path\"\t\t\"" + library_path +
                    "\"\r\n\t\t\"apps\"\r\n\t\t{\r\n\t\t\t\"4500\"\t\t\"6821112379\"\r\n\t\t}\r\n\t}\r\n}\r\n");
    library.write("\\steamapps\\appmanifest_4500.acf",
                  "\"AppState\"\r\n{\r\n\t\"appid\"\t\t\"4500\"\r\n\t\"installdir\"\t\t\"STALKER Shadow of Chernobyl\"\r\n}\r\n");
    const std::string steam_game = library.path() + "\\steamapps\\common\\STALKER Shadow of Chernobyl";
    // library.write takes paths relative to the library, so the library prefix is cut off
    // steam_game.
    for (size_t i = 0; i < std::size(STOCK_NAMES); ++i)
        library.write(steam_game.substr(library.path().size()) + STOCK_PATHS[i], stock_file(STOCK_NAMES[i]));
    set_steam_path(steam_path);

    export_pair(make_item(), "", "");
    start_installer();
    wait_for_installer_window();
    // The detected directory is the library's common folder joined with the manifest's installdir.
    EXPECT_EQ(control_text(window, IDC_GAME_DIRECTORY), steam_game);
    EXPECT_EQ(install("Success"), "Installation Completed.");
    EXPECT_EQ(library.read(steam_game.substr(library.path().size()) + ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
}

TEST_F(installer_ui_test, placeholder_without_registry_value_is_refused)
{
    // With no registry value, the installer reports that it could not detect the directory before
    // its window shows.
    set_registry_install_path("");
    export_with_all_attachments();
    start_installer();
    EXPECT_EQ(answer_message_box(installer, "Notice"), "Could not auto-detect your S.T.A.L.K.E.R install directory.");
    wait_for_installer_window();
    // The field holds a placeholder path, which does not exist, so Install refuses it.
    EXPECT_EQ(control_text(window, IDC_GAME_DIRECTORY), "C:\\Program Files\\stalker-path-here");
    EXPECT_EQ(install("Error"), "The install directory does not exist.");
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(installer_ui_test, without_its_package_the_installer_reports_at_start_and_on_install)
{
    struct {
        const char* name;
        // In the second case the package exists but cannot be found, because the current directory
        // is elsewhere.
        bool package_beside_installer;  // present, but the current directory is elsewhere
    } cases[] = {
        {"no package at all", false},
        {"started from another current directory", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory elsewhere;
        if (row.package_beside_installer) {
            export_with_all_attachments();
            start_installer(elsewhere.path());
        } else {
            copy_installer();
            start_installer();
        }
        // The same message appears at start and again on Install, and the description stays empty.
        EXPECT_EQ(answer_message_box(installer, "Error"), "Failed to Alloc Bytes.");
        wait_for_installer_window();
        EXPECT_EQ(control_text(window, IDC_DESCRIPTION), "");
        EXPECT_EQ(install("Error"), "Failed to Alloc Bytes.");
        // An empty listing means nothing was created in the game directory.
        EXPECT_EQ(game.listing(""), "");
        stop_started_programs();
        // The package is deleted so that the next row starts with no package beside the installer.
        DeleteFileA(export_directory.file("\\Tasty.zpk").c_str());
    }
}

// A browser that saved the pair again keeps both names: "Tasty (1).exe" beside Tasty.zpk.
TEST_F(installer_ui_test, an_installer_saved_again_under_a_numbered_name_installs_its_package)
{
    put_stock_files();
    export_pair(make_item("Tasty Bun"), "Vasya", "");
    const std::string renamed = export_directory.file("\\Tasty (1).exe");
    // The package keeps its name while the installer is renamed, and it must still be found.
    ASSERT_TRUE(MoveFileA(installer_path().c_str(), renamed.c_str()));
    ASSERT_TRUE(start_program(renamed, export_directory.path(), installer));
    wait_for_installer_window();
    EXPECT_NE(control_text(window, IDC_DESCRIPTION).find("add the Tasty Bun item"), std::string::npos);
    EXPECT_EQ(install("Success"), "Installation Completed.");
    EXPECT_NE(game.read(ITEMS).find("[tasty_bun]"), std::string::npos);
}

TEST_F(installer_ui_test, game_without_its_configuration_files_is_refused_and_nothing_is_created)
{
    // The registry value is cleared and the game directory is typed in by hand, so the directory
    // exists but holds no configuration files.
    set_registry_install_path("");
    export_with_all_attachments();
    start_installer();
    answer_message_box(installer, "Notice");
    wait_for_installer_window();
    set_control_text(window, IDC_GAME_DIRECTORY, game.path());

    // A loose items.ltx holding only the new section would hide the game's own: nothing is written.
    EXPECT_EQ(install("Error"), "The game's configuration files are not unpacked: '" + windows_path(game.path()) +
                                    "\\gamedata\\config\\misc\\trade_barman.ltx' is missing. Nothing was installed.");
    // Not even the gamedata folders may be created.
    EXPECT_EQ(game.listing(""), "");
}

TEST_F(installer_ui_test, package_whose_model_leads_out_of_the_game_is_refused_before_writing)
{
    PackageAttachments attachments;
    attachments.model = &MODEL_BYTES;
    attachments.hud_model = &HUD_MODEL_BYTES;
    // The ".." parts would lead out of the meshes directory, and the install must stop before any
    // file is written.
    export_pair(make_item("Tasty Bun", "..\\..\\..\\outside.ogf"), "", "", attachments);
    start_installer();
    wait_for_installer_window();
    EXPECT_EQ(install("Error"),
              "The package's model path points outside the game's meshes directory. Nothing was installed.");
    EXPECT_EQ(game.listing(""), "");
}

TEST_F(installer_ui_test, package_with_text_that_would_break_the_game_files_is_refused_before_writing)
{
    FoodItem split_by_a_property_line = make_item();
    // A property holding CR LF followed by a header would begin a new section in items.ltx.
    split_by_a_property_line.properties.push_back("eat_power = 0.1\r\n[bread]");
    struct {
        const char* name;
        FoodItem item;
        bool with_models;
        const char* refusal;
    } cases[] = {
        {"property line with CR LF and a header", split_by_a_property_line, false,
         "The package holds text that would break the game's configuration files (property line). "
         "Nothing was installed."},
        {"name that closes the section header", make_item("bread];"), false,
         "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
         "Nothing was installed."},
        {"model path naming a device", make_item("Tasty Bun", "food\\con.ogf"), true,
         "The package's model path is not a valid file name on Windows: 'food\\con.ogf'. Nothing was installed."},
    };
    put_stock_files();
    game.make_directory("\\gamedata\\meshes");
    game.make_directory("\\gamedata\\meshes\\food");
    game.make_directory("\\gamedata\\meshes\\food\\bun");
    game.write(MODEL, "old model");
    game.write(HUD_MODEL, "old HUD model");
    game.write(ICON_SHEET, "the player's old icon sheet");
    const std::string before = game_snapshot();
    PackageAttachments models;
    models.model = &MODEL_BYTES;
    models.hud_model = &HUD_MODEL_BYTES;
    // Each row starts a fresh installer for its own package; the old files written above must
    // survive every refusal.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        export_pair(row.item, "", "", row.with_models ? models : PackageAttachments{});
        start_installer();
        wait_for_installer_window();
        EXPECT_EQ(install("Error"), row.refusal);
        EXPECT_EQ(game_snapshot(), before);
        // listing gives entry names each followed by a space; these two calls show that no folder
        // or file was added beside the old ones.
        EXPECT_EQ(game.listing("\\gamedata\\meshes\\food"), "bun ");
        EXPECT_EQ(game.listing("\\gamedata\\meshes\\food\\bun"), "bun.ogf bun_hud.ogf ");
        stop_started_programs();
    }
}

TEST_F(installer_ui_test, directory_too_long_for_the_game_files_is_refused_before_writing)
{
    // One character more than leaves room for the longest configuration path within 259 characters.
    const std::string relative = "\\" + std::string(259 - std::strlen(STRING_TABLE) + 1 - game.path().size() - 1, 'd');
    game.make_directory(relative);
    export_with_all_attachments();
    start_installer();
    wait_for_installer_window();
    set_control_text(window, IDC_GAME_DIRECTORY, game.path() + relative);
    EXPECT_EQ(install("Error"), "The install directory path is too long: the game's files would not fit within 259 "
                                "characters under it. Nothing was installed.");
    // The over-long directory must stay empty.
    EXPECT_EQ(game.listing(relative), "");
}

TEST_F(installer_ui_test, second_installer_ends_at_once_with_code_0)
{
    export_with_all_attachments();
    start_installer();
    wait_for_installer_window();
    RunningProgram second;
    // The second copy starts from the same directory while the first is still running.
    ASSERT_TRUE(start_program(installer_path(), export_directory.path(), second));
    DWORD exit_code = 99;
    ASSERT_TRUE(wait_for_exit(second, exit_code));
    EXPECT_EQ(exit_code, 0u);
    // A zero timeout checks that the first process is still running right now.
    EXPECT_EQ(WaitForSingleObject(installer.process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first one ended";
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(installer_ui_test, exit_and_close_box_end_the_installer_with_code_0)
{
    struct {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*action)(HWND window);
    } cases[] = {
        {"Exit button", [](HWND w) { click_button(w, IDC_EXIT); }},
        {"close box", [](HWND w) { close_window(w); }},
    };
    export_with_all_attachments();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        start_installer();
        wait_for_installer_window();
        row.action(window);
        DWORD exit_code = 99;
        // Each row starts a new installer and waits for it to end, so no process carries over to
        // the next row.
        ASSERT_TRUE(wait_for_exit(installer, exit_code));
        EXPECT_EQ(exit_code, 0u);
    }
}
