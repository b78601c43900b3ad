// The editor's Export, About and viewer contents as a player uses them: the Save dialog, the pair of
// files Export writes and what the exported installer then puts into another game, the refusals that
// leave nothing behind, the Auto Debug, Check Game and Icon List texts, and the About dialog.
#include "editor_session.h"
#include "installer/resource.h"
#include "package/package_format.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

// The installer produced by this build, in Windows path form; the export test requires the
// exported .exe to match it byte for byte.
static const std::string BUILT_INSTALLER = windows_path(INSTALLER_PROGRAM);

// Game-relative paths, each with a leading backslash so they can be appended to a directory path;
// MODEL is the file named by the initial form, whose model field reads weapons\bred\bred.ogf.
static const char* const MODEL = "\\gamedata\\meshes\\weapons\\bred\\bred.ogf";
// The HUD model sits beside the model with _hud inserted before .ogf; the refusal tests below show
// Export requires it whenever the model is exported.
static const char* const HUD_MODEL = "\\gamedata\\meshes\\weapons\\bred\\bred_hud.ogf";
static const char* const ICON_SHEET = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";

// Game files with zero bytes and separator bytes inside, as real ones have.
static const std::string MODEL_BYTES("OGF\0\x01" "bread\xF2" "mesh", 14);
// The explicit length keeps the bytes after the embedded zeros; a plain char pointer would stop at
// the first zero. Counted: O,G,F, two zeros, h,u,d and 0xF2 make 9.
static const std::string HUD_MODEL_BYTES("OGF\0\0hud\xF2", 9);
// D,D,S, space, 0x7C, three zeros and the five letters of sheet make 13.
static const std::string ICON_SHEET_BYTES("DDS \x7C\0\0\0sheet", 13);

// What the exported installer appends to an empty items.ltx for the editor's initial bread.
static const char* const BREAD_SECTION =
    "\r\n"
    "\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    ";; Bread - Created using Simmerlok (https://simmerlok.example.org/)\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    "\r\n"
    "[bread]:identity_immunities\r\n"
    "GroupControlSection = spawn_group\r\n"
    "discovery_dependency = \r\n"
    "$spawn = \"food and drugs\\bread\"\r\n"
    "class = II_FOOD\r\n"
    "cform = skeleton\r\n"
    "visual = weapons\\bred\\bred.ogf\r\n"
    "description = enc_equipment_food_bread\r\n"
    "inv_name = Bread\r\n"
    "inv_name_short = Bread\r\n"
    "inv_weight = 0.3\r\n"
    "inv_grid_width = 1\r\n"
    "inv_grid_height = 1\r\n"
    "inv_grid_x = 11\r\n"
    "inv_grid_y = 9\r\n"
    "cost = 40\r\n"
    "attach_angle_offset = -0.287979, 1.560923, 1.544060\r\n"
    "attach_position_offset = 0.096910, -0.013594, 0.107925\r\n"
    "attach_bone_name = bip01_r_hand\r\n"
    "auto_attach = false\r\n"
    "bone_name = bip01_r_hand\r\n"
    "position_offset = 0.0,0.0,0.0\r\n"
    "angle_offset = 1.570790,1.570790,3.92699\r\n"
    "eat_health = 0.05\r\n"
    "eat_satiety = 0.2\r\n"
    "eat_power = 0\r\n"
    "eat_radiation = 0\r\n"
    "wounds_heal_perc = 0\r\n"
    "eat_portions_num = -1\r\n"
    "slot = 4\r\n"
    "animation_slot = 4\r\n"
    "hud = wpn_vodka_hud\r\n";

// Returns the Windows logon name, or an empty string when GetUserNameA fails; package field 12 is
// expected to begin with it.
static std::string logon_name()
{
    char name[256] = {};
    // size is in and out: on entry the buffer's capacity, on success the length written including
    // the terminating zero.
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? name : "";
}

// Fixture shared by the export, viewer and About suites; each test gets its own temporary export
// directory and helpers that drive the Export Options dialog.
class EditorWindowSession : public EditorSession {
protected:
    TempDirectory export_directory;

    // Opens the options through the IDC_EXPORT control and returns the window titled Export
    // Options, or null when none appears; every caller stops the test on null.
    HWND open_export_options() { return open_dialog(IDC_EXPORT, "Export Options"); }

    // Presses "Export" and types save_path into the Save dialog; an empty path cancels it.
    void save_as(HWND options, const std::string& save_path)
    {
        // Order matters: the Save As dialog only appears after Export is pressed.
        click_button(options, IDC_EXPORT_NOW);
        answer_file_dialog("Save As", save_path);
    }

    // Exports to save_path; the text of the box titled title that follows, or empty when none came.
    std::string export_as(HWND options, const std::string& save_path, const std::string& title)
    {
        save_as(options, save_path);
        // The box is looked for in the editor process, so the text is whatever Export reported
        // once the Save dialog closed.
        return answer_message_box(editor, title);
    }

    // The package Export wrote, unscrambled.
    std::string exported_package(const std::string& base_name)
    {
        std::string package;
        // A failed load is recorded as a non-fatal failure tagged with the base name, and the
        // possibly empty package is still returned so later expectations report too.
        EXPECT_TRUE(load_package(export_directory.file("\\" + base_name + ".zpk"), package)) << base_name;
        return package;
    }
};

using export_ui_test = EditorWindowSession;

// Reads a whole file in binary mode so CRLF pairs and zero bytes survive; an unreadable file
// records a failure and yields an empty string.
static std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    // istreambuf_iterator copies raw characters without skipping whitespace, unlike operator>>.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(export_ui_test, exported_pair_carries_the_form_and_installs_into_another_game)
{
    // All three game files are present, so both attachment options can succeed.
    game.write(MODEL, MODEL_BYTES);
    game.write(HUD_MODEL, HUD_MODEL_BYTES);
    game.write(ICON_SHEET, ICON_SHEET_BYTES);
    start_editor();
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    // Defaults of a new Export Options dialog: no attachments, empty author and website.
    EXPECT_FALSE(is_checked(options, IDC_EXPORT_MODEL));
    EXPECT_FALSE(is_checked(options, IDC_EXPORT_ICON_SHEET));
    EXPECT_EQ(control_text(options, IDC_EXPORT_AUTHOR), "");
    EXPECT_EQ(control_text(options, IDC_EXPORT_WEBSITE), "");
    set_checked(options, IDC_EXPORT_MODEL, true);
    set_checked(options, IDC_EXPORT_ICON_SHEET, true);
    set_control_text(options, IDC_EXPORT_AUTHOR, "Vasya");
    set_control_text(options, IDC_EXPORT_WEBSITE, "www.example.org/bread");

    // Only the directory and the base name of the chosen file count.
    EXPECT_EQ(export_as(options, export_directory.file("\\Pie-2.0.exe"), "Success"), "Export Completed.");
    // The base name ends at the first dot: Pie-2.0.exe gives Pie-2, so Export writes Pie-2.exe and
    // Pie-2.zpk. listing ends each name with a space.
    EXPECT_EQ(export_directory.listing(""), "Pie-2.exe Pie-2.zpk ");
    // A successful export leaves the options dialog open, enabled and with its checkboxes as set.
    EXPECT_TRUE(IsWindowVisible(options));
    EXPECT_TRUE(IsWindowEnabled(options));
    EXPECT_TRUE(is_checked(options, IDC_EXPORT_MODEL));

    // The package on disk is scrambled with its length; read back it holds the form as it stands.
    const std::string raw = export_directory.read("\\Pie-2.zpk");
    ASSERT_FALSE(raw.empty());
    // The unscrambled package begins with 'B'; on disk that byte is XORed with the low byte of the
    // file length. For a 300-byte file, 300 & 0xFF is 44, so the stored byte is 'B' ^ 44.
    EXPECT_EQ(raw[0], static_cast<char>('B' ^ (raw.size() & 0xFF)));
    const std::string package = exported_package("Pie-2");
    const FoodItem item = package_item(package);
    EXPECT_EQ(item.name, "Bread");
    // Weight and description are compared with the form's current controls, not fixed text.
    EXPECT_EQ(item.weight, control_text(main_window, IDC_FOOD_WEIGHT));
    EXPECT_EQ(item.cost, "40");
    EXPECT_EQ(item.model, "weapons\\bred\\bred.ogf");
    EXPECT_EQ(item.description, control_text(main_window, IDC_FOOD_DESCRIPTION));
    EXPECT_EQ(item.grid_width, "1");
    EXPECT_EQ(item.grid_height, "1");
    EXPECT_EQ(item.icon_x, "11");
    EXPECT_EQ(item.icon_y, "9");
    // The package keeps the property list box lines in the same order.
    EXPECT_EQ(item.properties, list_box_items(main_window, IDC_PROPERTY_LIST));
    // Fields 10 and 11 carry the author and website exactly as typed.
    EXPECT_EQ(package_field(package, 10), "Vasya");
    EXPECT_EQ(package_field(package, 11), "www.example.org/bread");
    // Field 12 is the logon name joined directly to the [Food Properties] marker, with no
    // separator.
    EXPECT_EQ(package_field(package, 12), logon_name() + "[Food Properties]");
    // Each attachment must round-trip byte for byte, embedded zeros included.
    EXPECT_EQ(extract_attachment(package, AttachmentKind::model), MODEL_BYTES);
    EXPECT_EQ(extract_attachment(package, AttachmentKind::hud_model), HUD_MODEL_BYTES);
    EXPECT_EQ(extract_attachment(package, AttachmentKind::icon_sheet), ICON_SHEET_BYTES);
    // == inside EXPECT_TRUE makes a mismatch print only the message below rather than both
    // executables.
    EXPECT_TRUE(export_directory.read("\\Pie-2.exe") == file_bytes(BUILT_INSTALLER))
        << "the written installer differs from the built one";

    // The exported installer, run from the export directory, puts the item into another game.
    // Its configuration files are unpacked; its meshes and textures folders are not there yet.
    TempDirectory other_game;
    // The four trader files and the string table get minimal content; afterwards only items.ltx
    // and the three attachments are checked.
    for (const char* trade : {"barman", "ecolog", "freedom", "dolg"})
        other_game.write("\\gamedata\\config\\misc\\trade_" + std::string(trade) + ".ltx", "[trader]");
    other_game.write(ITEMS, "; items\r\n");
    other_game.write("\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml", "<string_table>\r\n</string_table>");
    // The registry install path points the installer at other_game rather than the editor's game
    // directory.
    set_registry_install_path(other_game.path());
    RunningProgram installer;
    // The working directory is the export directory, where Pie-2.zpk lies beside the executable.
    ASSERT_TRUE(start_program(export_directory.file("\\Pie-2.exe"), export_directory.path(), installer));
    // #32770 is the window class of standard dialog boxes.
    HWND window = wait_for_window(installer, "#32770", "S.T.A.L.K.E.R Installer");
    ASSERT_NE(window, nullptr) << "no installer window";
    // Built from the package: name, cost 40 shown as 40ru, then the author and website lines.
    EXPECT_EQ(control_text(window, IDC_DESCRIPTION),
              "This will add the Bread item to your S.T.A.L.K.E.R game, it will be avalible to purchase for 40ru "
              "from all zone traders.\n\nAuthor: Vasya\nWebsite: www.example.org/bread");
    click_button(window, IDC_INSTALL);
    EXPECT_EQ(answer_message_box(installer, "Success"), "Installation Completed.");
    // The existing items.ltx text is kept and the section is appended after it; BREAD_SECTION
    // begins with two CRLFs.
    EXPECT_EQ(other_game.read(ITEMS), "; items\r\n" + std::string(BREAD_SECTION));
    // The attachments land at the same game-relative paths, in folders that did not exist before.
    EXPECT_EQ(other_game.read(MODEL), MODEL_BYTES);
    EXPECT_EQ(other_game.read(HUD_MODEL), HUD_MODEL_BYTES);
    EXPECT_EQ(other_game.read(ICON_SHEET), ICON_SHEET_BYTES);
}

TEST_F(export_ui_test, missing_or_empty_game_files_stop_before_anything_is_written)
{
    // SHEET_DIRECTORY puts a directory at the sheet's path: it exists but cannot be read as a
    // file.
    enum Sheet { SHEET_ABSENT, SHEET_PRESENT, SHEET_DIRECTORY };
    struct {
        const char* name;
        // An empty string means the file is present with zero bytes, which gives the Alloc message
        // rather than the could-not-be-located one.
        std::optional<std::string> model, hud_model;  // absent when nullopt
        Sheet sheet;
        bool with_model, with_icon_sheet;
        const char* message;
    } cases[] = {
        {"no model", std::nullopt, HUD_MODEL_BYTES, SHEET_PRESENT, true, false,
         "3D Model File could not be located, turn off Export 3D Model."},
        {"no HUD model", MODEL_BYTES, std::nullopt, SHEET_PRESENT, true, false,
         "3D Model HUD File could not be located, turn off Export 3D Model."},
        {"no icon sheet, model pair in place", MODEL_BYTES, HUD_MODEL_BYTES, SHEET_ABSENT, true, true,
         "'\\gamedata\\textures\\ui\\ui_icon_equipment.dds' could not be located, turn off Export Icon Sheet."},
        {"empty model", std::string(), HUD_MODEL_BYTES, SHEET_PRESENT, true, false,
         "Failed to Alloc Bytes for Model File."},
        {"empty HUD model", MODEL_BYTES, std::string(), SHEET_PRESENT, true, true,
         "Failed to Alloc Bytes for Model HUD File."},
        {"icon sheet is a directory", std::nullopt, std::nullopt, SHEET_DIRECTORY, false, true,
         "Failed to Alloc Bytes for Sheet File."},
    };
    start_editor();
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    // Rows show the order of checks: the HUD error wins although the sheet is also wanted, and the
    // directory row turns the model off so the absent models are never looked at.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The game data is wiped for each row so files from an earlier row cannot satisfy a later
        // one.
        std::filesystem::remove_all(game.file("\\gamedata"));
        if (row.model) game.write(MODEL, *row.model);
        if (row.hud_model) game.write(HUD_MODEL, *row.hud_model);
        if (row.sheet == SHEET_PRESENT) game.write(ICON_SHEET, ICON_SHEET_BYTES);
        if (row.sheet == SHEET_DIRECTORY) game.make_directory(ICON_SHEET);
        set_checked(options, IDC_EXPORT_MODEL, row.with_model);
        set_checked(options, IDC_EXPORT_ICON_SHEET, row.with_icon_sheet);
        EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"), row.message);
        // After each refusal neither file, nor any partial file, is left in the export directory.
        EXPECT_EQ(export_directory.listing(""), "");
        // Polled rather than checked once; the dialog must come back enabled after each refusal,
        // or the next row could not use it.
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; })) << "dialog left disabled";
    }
}

TEST_F(export_ui_test, model_path_without_ogf_has_no_hud_model_and_writes_nothing)
{
    // Both files a careless HUD rule could settle on are there; the rule names none.
    game.write("\\gamedata\\meshes\\food\\bread", MODEL_BYTES);
    // bread_hud.ogf is what appending _hud.ogf to the bare model name would give; it exists, yet
    // Export must still report no HUD model.
    game.write("\\gamedata\\meshes\\food\\bread_hud.ogf", HUD_MODEL_BYTES);
    start_editor();
    // Model paths are relative to gamedata\meshes, as the file written above shows.
    set_control_text(main_window, IDC_FOOD_MODEL, "food\\bread");
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    set_checked(options, IDC_EXPORT_MODEL, true);
    EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"),
              "3D Model HUD File could not be located, turn off Export 3D Model.");
    EXPECT_EQ(export_directory.listing(""), "");
}

TEST_F(export_ui_test, pair_that_would_not_serve_is_reported_not_completed)
{
    // A model path out of the meshes directory: every installer would refuse the package.
    game.write("\\gamedata\\textures\\ui\\bread.ogf", MODEL_BYTES);
    game.write("\\gamedata\\textures\\ui\\bread_hud.ogf", HUD_MODEL_BYTES);
    start_editor();
    set_control_text(main_window, IDC_FOOD_MODEL, "..\\textures\\ui\\bread.ogf");
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    set_checked(options, IDC_EXPORT_MODEL, true);
    EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"),
              "The 3D Model path leads outside '\\gamedata\\meshes', where no installer would put its files. "
              "Please correct the 3D Model path or turn off Export 3D Model.");
    EXPECT_EQ(export_directory.listing(""), "");

    // A device name: Windows would write the model to the console instead of a file.
    set_control_text(main_window, IDC_FOOD_MODEL, "food\\con.ogf");
    // food\con.ogf is not written to the game, yet the name error is reported, not a missing file:
    // the name check runs before the lookup.
    EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"),
              "The 3D Model path is not a valid file name on Windows: 'food\\con.ogf'. Please correct the 3D "
              "Model path or turn off Export 3D Model.");
    EXPECT_EQ(export_directory.listing(""), "");

    // A read-only package of that name stays, and the installer is not put beside it.
    set_checked(options, IDC_EXPORT_MODEL, false);
    export_directory.write("\\Pie.zpk", "earlier package");
    export_directory.set_read_only("\\Pie.zpk", true);
    EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"),
              "The item package could not be written to '" + export_directory.file("\\Pie.zpk") +
                  "'. Export did not complete.");
    // Read-only is cleared before the checks; the listing then holds only the old package and no
    // Pie.exe.
    export_directory.set_read_only("\\Pie.zpk", false);
    EXPECT_EQ(export_directory.listing(""), "Pie.zpk ");
    // The old content is untouched, so Export did not truncate the file before failing.
    EXPECT_EQ(export_directory.read("\\Pie.zpk"), "earlier package");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; })) << "dialog left disabled";
}

TEST_F(export_ui_test, text_the_package_or_the_game_files_cannot_hold_is_refused_before_anything_is_written)
{
    // Each row breaks one control; its good text is restored afterwards, so exactly one field is
    // bad per row.
    struct {
        int control;
        const char* text;
        std::string refusal;
    } cases[] = {
        {IDC_FOOD_DESCRIPTION, "Crusty [Food Properties] loaf",
         "The Food Description contains the text \"[Food Properties]\", which an item package keeps for its own use. "
         "Please remove it."},
        {IDC_FOOD_NAME, "bread];",
         "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
         "Please change the name."},
        {IDC_FOOD_WEIGHT, "0.3\r\n[bread]",
         "The form holds text that would break the game's configuration files (weight). Please correct it."},
    };
    start_editor();
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // The current, valid text is saved so it can be put back after the row.
        const std::string good = control_text(main_window, row.control);
        set_control_text(main_window, row.control, row.text);
        EXPECT_EQ(export_as(options, export_directory.file("\\Pie.exe"), "Error"), row.refusal);
        EXPECT_EQ(export_directory.listing(""), "");
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; })) << "dialog left disabled";
        set_control_text(main_window, row.control, good);
    }
}

TEST_F(export_ui_test, cancelled_save_dialog_writes_nothing_and_keys_do_not_close_the_dialog)
{
    start_editor();  // the game directory is empty: a package without attachments needs none of it
    HWND options = open_export_options();
    ASSERT_NE(options, nullptr);
    // An empty path cancels the Save dialog.
    save_as(options, "");
    // The full absence wait is spent on Success; Error is then checked without waiting, since that
    // time has already passed.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Success", UI_ABSENCE_MS), nullptr);
    EXPECT_EQ(wait_for_window(editor, "#32770", "Error", 0), nullptr);
    EXPECT_TRUE(IsWindowEnabled(options));
    EXPECT_EQ(export_directory.listing(""), "");

    // Escape must not close Export Options; the sleep gives a close time to happen.
    press_escape(options);
    Sleep(UI_ABSENCE_MS);
    EXPECT_TRUE(IsWindowVisible(options));

    // After a cancel, Export still works; with no attachments chosen the empty game directory is
    // enough.
    EXPECT_EQ(export_as(options, export_directory.file("\\Plain.exe"), "Success"), "Export Completed.");
    const std::string package = exported_package("Plain");
    EXPECT_EQ(package_item(package).name, "Bread");
    // nullopt means the package holds no such attachment at all, as opposed to an empty one.
    EXPECT_EQ(extract_attachment(package, AttachmentKind::model), std::nullopt);
    EXPECT_EQ(extract_attachment(package, AttachmentKind::icon_sheet), std::nullopt);

    // Closing the options gives control back to the editor, whose main window must become enabled
    // again.
    close_window(options);
    EXPECT_TRUE(wait_for_window_closed(options));
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(main_window) != FALSE; }));
}

using viewer_ui_test = EditorWindowSession;

TEST_F(viewer_ui_test, auto_debug_reports_the_form_as_it_stands)
{
    // SUMMARY ends every report, after any error and warning lines.
    static const std::string SUMMARY = "\r\n--------------------------------------\r\n Debug: ";
    // The six eat property warnings that follow Clear All, in report order.
    static const std::string MISSING_PROPERTIES =
        "warning: missing 'eat_health' property.\r\n"
        "warning: missing 'eat_satiety' property.\r\n"
        "warning: missing 'eat_power' property.\r\n"
        "warning: missing 'eat_radiation' property.\r\n"
        "warning: missing 'wounds_heal_perc' property.\r\n"
        "warning: missing 'eat_portions_num' property.\r\n";
    // Each row starts a new editor and stops it at the end, so one row's edits never reach the
    // next.
    struct {
        const char* name;
        void (*edit)(HWND main_window);
        std::string report;
    } cases[] = {
        {"initial form, model in the game", [](HWND) {}, SUMMARY + "0 Errors, 0 Warnings\r\n"},
        {"blank form with large numbers and a missing model",
         [](HWND window) {
             click_button(window, IDC_CLEAR_ALL);
             // The list is awaited empty before the edits, so Clear All cannot overwrite them.
             wait_until([&] { return list_box_items(window, IDC_PROPERTY_LIST).empty(); });
             set_control_text(window, IDC_FOOD_MODEL, "food\\missing.ogf");
             // The report counts 2 errors (name, grid height) and 4 warnings from these edits plus
             // the 6 missing properties, giving 10 warnings.
             set_control_text(window, IDC_FOOD_WEIGHT, "1e5");
             set_control_text(window, IDC_PROPERTY_VALUE, "10000");
             set_control_text(window, IDC_FOOD_COST, "2147483647");
             set_control_text(window, IDC_GRID_HEIGHT, "0");
         },
         "error: item has no name set.\r\n"
         "error: 'invgrid height' is none-existant.\r\n"
         "warning: model path unresolved.\r\n"
         "warning: 'food weight' overloaded float.\r\n"
         "warning: 'properties value' overloaded float.\r\n"
         "warning: 'food cost' overloaded integer.\r\n" +
             MISSING_PROPERTIES + SUMMARY + "2 Errors, 10 Warnings\r\n"},
        {"texts longer than the item holds are measured whole",
         [](HWND window) {
             // Both texts exceed what the item holds; the report flags each field once.
             set_control_text(window, IDC_FOOD_NAME, std::string(256, 'n'));
             set_control_text(window, IDC_FOOD_DESCRIPTION, std::string(512, 'd'));
         },
         "warning: 'food name' overloaded character array.\r\n"
         "warning: 'description' overloaded character array.\r\n" +
             SUMMARY + "0 Errors, 2 Warnings\r\n"},
    };
    // Written once before all rows, so the initial form's model resolves; the second row points
    // elsewhere.
    game.write(MODEL, MODEL_BYTES);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        start_editor();
        row.edit(main_window);
        choose_menu_item(main_window, IDM_AUTO_DEBUG);
        HWND viewer = wait_for_window(editor, "#32770", "Auto Debug");
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(control_text(viewer, IDC_VIEWER_TEXT), row.report);
        stop_started_programs();
    }
}

TEST_F(viewer_ui_test, check_game_shows_the_report_and_keeps_to_one_viewer)
{
    // system.ltx includes misc\more.ltx before its own [bread]; more.ltx's [Bread] counts as the
    // first, so section names compare without regard to case.
    game.write("\\gamedata\\config\\system.ltx", "#include \"misc\\more.ltx\"\r\n[bread]\r\n");
    game.write("\\gamedata\\config\\misc\\more.ltx", "; more\r\n[Bread]\r\n");
    start_editor();
    choose_menu_item(main_window, IDM_CHECK_GAME);
    HWND viewer = wait_for_window(editor, "#32770", "Check Game");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(control_text(viewer, IDC_VIEWER_TEXT),
              "error: gamedata\\config\\system.ltx:2: Duplicate section 'bread' found (first at "
              "gamedata\\config\\misc\\more.ltx:2).\r\n1 error, 0 warnings.\r\n");
    // Within the screen's work area, centred on the editor, nothing of its text selected.
    RECT area, shown, editor_window;
    // The viewer must lie inside the work area, and either be centred on the editor or be pushed
    // against an edge of that area.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    ASSERT_TRUE(GetWindowRect(viewer, &shown));
    ASSERT_TRUE(GetWindowRect(main_window, &editor_window));
    EXPECT_TRUE(shown.left >= area.left && shown.top >= area.top && shown.right <= area.right && shown.bottom <= area.bottom);
    // Sums of opposite edges are twice the centre, so a tolerance of 2 allows centres 1 pixel
    // apart.
    const bool centred = std::abs((shown.left + shown.right) - (editor_window.left + editor_window.right)) <= 2 &&
                         std::abs((shown.top + shown.bottom) - (editor_window.top + editor_window.bottom)) <= 2;
    const bool pressed_into_the_screen = shown.left == area.left || shown.top == area.top ||
                                         shown.right == area.right || shown.bottom == area.bottom;
    EXPECT_TRUE(centred || pressed_into_the_screen);
    DWORD start = 1, end = 1;
    // EM_GETSEL writes the selection bounds into start and end; equal bounds mean nothing is
    // selected.
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    // While the Check Game viewer is open, Auto Debug must not open a second viewer.
    choose_menu_item(main_window, IDM_AUTO_DEBUG);
    EXPECT_EQ(wait_for_window(editor, "#32770", "Auto Debug", UI_ABSENCE_MS), nullptr);
}

TEST_F(viewer_ui_test, icon_list_shows_the_table)
{
    start_editor();
    choose_menu_item(main_window, IDM_ICONS_LIST);
    HWND viewer = wait_for_window(editor, "#32770", "Icon List");
    ASSERT_NE(viewer, nullptr);
    const std::string text = control_text(viewer, IDC_VIEWER_TEXT);
    EXPECT_EQ(text.size(), 433u);
    // The first 30 characters are two 15-character lines; bread's 11, 9 matches its inv_grid_x and
    // inv_grid_y.
    EXPECT_EQ(text.substr(0, 30), "[Items; 1, 1]\r\nbread = 11, 9\r\n");
    EXPECT_NE(text.find("\r\n\r\n\r\n[Items; 4, 2]\r\nguitar = 10, 19\r\n"), std::string::npos);
}

// Points the https handler of the test's Wine prefix at a command that writes the address it is given
// into a file, and puts the old handler back when it goes.
class RecordingBrowser {
public:
    // Opens or creates the handler key under HKEY_LOCAL_MACHINE; on failure key_ stays null and
    // the destructor does nothing.
    explicit RecordingBrowser(const std::string& record_path)
    {
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, HANDLER_KEY, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open the https handler";
            key_ = nullptr;
            return;
        }
        char old[1024] = {};
        // One byte less than the buffer, so a value that fills it still ends on the zeroed last
        // byte; RegQueryValueExA does not promise a terminator.
        DWORD size = sizeof old - 1;
        // When no default value exists, old_command_ stays empty and the destructor deletes the
        // value instead of restoring it.
        if (RegQueryValueExA(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS)
            old_command_ = old;
        // %1 receives the address; echo writes it followed by CRLF, which is the form OPENED
        // expects.
        set_command("C:\\windows\\system32\\cmd.exe /c echo %1>\"" + record_path + "\"");
    }
    ~RecordingBrowser()
    {
        if (!key_) return;
        if (old_command_)
            set_command(*old_command_);
        else
            RegDeleteValueA(key_, nullptr);
        RegCloseKey(key_);
    }

private:
    static constexpr const char* HANDLER_KEY = "Software\\Classes\\https\\shell\\open\\command";
    HKEY key_ = nullptr;
    std::optional<std::string> old_command_;

    void set_command(const std::string& command)
    {
        // The size counts the terminating zero, as REG_SZ data needs.
        RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
    }
};

using about_ui_test = EditorWindowSession;

TEST_F(about_ui_test, launch_site_shows_the_credit_and_only_the_buttons_close_it)
{
    struct {
        const char* name;
        void (*close)(HWND about);
    } cases[] = {
        {"See you later", [](HWND about) { click_button(about, IDC_SEE_YOU_LATER); }},
        {"close box", [](HWND about) { close_window(about); }},
    };
    // Ends with CRLF because the recording command's echo adds one.
    static const std::string OPENED = "https://simmerlok.example.org/\r\n";  // as the recording command echoes it
    // The handler is replaced before the editor starts and restored when browser leaves scope
    // after the loop.
    RecordingBrowser browser(export_directory.file("\\opened.txt"));
    start_editor();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Deleted on each row, so a record from the previous row cannot satisfy the wait.
        DeleteFileA(export_directory.file("\\opened.txt").c_str());
        choose_menu_item(main_window, IDM_ABOUT);
        HWND about = wait_for_window(editor, "#32770", "About");
        ASSERT_NE(about, nullptr);
        // The four labels as About first shows them.
        EXPECT_EQ(control_text(about, IDC_ABOUT_PRODUCT), "Simmerlok");
        EXPECT_EQ(control_text(about, IDC_ABOUT_NOTICE), "(c) 2024-25 Orvandel");
        EXPECT_EQ(control_text(about, IDC_ABOUT_EMAIL), "team@example.org");
        EXPECT_EQ(control_text(about, IDC_ABOUT_WEBSITE), "simmerlok.example.org");

        // Escape must leave About open; the sleep gives a close time to happen.
        press_escape(about);
        Sleep(UI_ABSENCE_MS);
        EXPECT_TRUE(IsWindowVisible(about)) << "Escape closed About";

        // Launch Site swaps the e-mail and website labels to a credit line and keeps the dialog
        // open.
        click_button(about, IDC_LAUNCH_SITE);
        EXPECT_TRUE(wait_until([&] { return control_text(about, IDC_ABOUT_WEBSITE) == "the Orvandel team"; }));
        EXPECT_EQ(control_text(about, IDC_ABOUT_EMAIL), "Made for the Zone by");
        EXPECT_TRUE(IsWindowVisible(about));
        std::string opened;
        // The recording command runs as a separate process, so the file is re-read until it holds
        // the expected address.
        EXPECT_TRUE(wait_until([&] {
            std::ifstream in(export_directory.file("\\opened.txt"), std::ios::binary);
            opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return opened == OPENED;
        })) << "the browser was given: " << opened;

        // Each row closes About its own way; either way the editor's main window must be enabled
        // again.
        row.close(about);
        EXPECT_TRUE(wait_for_window_closed(about));
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(main_window) != FALSE; }));
    }
}
