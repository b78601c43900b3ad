// The editor as a player uses it: its window, the item form, Cook, the Recovery menu and the viewers,
// checked on the screen and in the game files it writes.
#include "editor_session.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

// Parallel to STOCK_PATHS: entry i names the stock file whose game path is entry i there. Indices
// 0 to 3 are the trade files, 4 is items.ltx and 5 is the string table. The tests loop over i < 4
// for the traders and use index 5 for the table, so reordering either array breaks them.
static const char* const STOCK_NAMES[] = {
    "trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx", "trade_dolg.ltx",
    "items.ltx",        "string_table_enc_equipment.xml",
};
// Paths relative to the game directory, each with a leading backslash, in the form game.write,
// game.read and game.exists take.
static const char* const STOCK_PATHS[] = {
    "\\gamedata\\config\\misc\\trade_barman.ltx", "\\gamedata\\config\\misc\\trade_ecolog.ltx",
    "\\gamedata\\config\\misc\\trade_freedom.ltx", "\\gamedata\\config\\misc\\trade_dolg.ltx",
    "\\gamedata\\config\\misc\\items.ltx",        "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml",
};
// Entries 4 and 5 of STOCK_PATHS under their own names, for tests that touch only these two files.
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const STRING_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";

// The bytes of one of the stand-in stock files the editor embeds.
static std::string stock_file(const std::string& name)
{
    // Binary mode keeps the CRLF line ends as stored, which matters because later checks compare
    // whole files byte for byte against stock text plus TASTY_BUN_SECTION.
    std::ifstream in(windows_path(STOCK_DIRECTORY) + "\\" + name, std::ios::binary);
    // A missing file fails the expectation but still returns an empty string. Later comparisons
    // then fail as well, with the file named in this message.
    EXPECT_TRUE(in.good()) << name;
    // istreambuf_iterator copies the whole stream unformatted, with no whitespace skipped, so the
    // result is the file exactly.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds to EditorSession the stock-file setup and the Cook helpers that most tests here share.
class editor_ui_test : public EditorSession {
protected:
    // Writes all six stock files into the game directory, so a test starts from the files the
    // editor embeds. Tests that skip this call check that Cook writes the stock files itself.
    void put_stock_files()
    {
        for (size_t i = 0; i < std::size(STOCK_NAMES); ++i) game.write(STOCK_PATHS[i], stock_file(STOCK_NAMES[i]));
    }

    // open_dialog only expects a dialog and may return nullptr. Each caller therefore asserts on
    // the handle before clicking anything in it.
    HWND open_cook_options() { return open_dialog(IDC_COOK, "Cook Options"); }

    // Presses "Cook" and answers the message box titled title; its text, or empty when none came.
    std::string cook(HWND options, const std::string& title)
    {
        // The Cook Now button lives in the options dialog, not the main window. The dialog stays
        // open, so one handle serves several cooks in a row.
        click_button(options, IDC_COOK_NOW);
        // Waits for a box with this exact title. A box with a different title counts as none, so
        // the caller's comparison with the expected text fails.
        return answer_message_box(editor, title);
    }

    // Counts by fetching every row. Tests poll it in wait_until because the list updates after the
    // click returns.
    size_t property_count() { return list_box_items(main_window, IDC_PROPERTY_LIST).size(); }
};

// Checks the form as it first appears. Most fields are compared exactly; the description is
// checked only by its length, 177 characters.
TEST_F(editor_ui_test, starts_with_the_bread_item_and_both_lists)
{
    start_editor();
    EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "Bread");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_WEIGHT), "0.3");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_COST), "40");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_MODEL), "weapons\\bred\\bred.ogf");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_DESCRIPTION).size(), 177u);
    EXPECT_EQ(control_text(main_window, IDC_GRID_WIDTH), "1");
    EXPECT_EQ(control_text(main_window, IDC_GRID_HEIGHT), "1");
    EXPECT_EQ(control_text(main_window, IDC_ICON_X), "11");
    EXPECT_EQ(control_text(main_window, IDC_ICON_Y), "9");
    EXPECT_EQ(control_text(main_window, IDC_PROPERTY_KEY), "");
    EXPECT_EQ(control_text(main_window, IDC_PROPERTY_VALUE), "");
    EXPECT_EQ(list_box_items(main_window, IDC_PROPERTY_LIST),
              (std::vector<std::string>{"eat_health = 0.05", "eat_satiety = 0.2", "eat_power = 0", "eat_radiation = 0",
                                        "wounds_heal_perc = 0", "eat_portions_num = -1"}));
    // The combo boxes sort what they are given.
    EXPECT_EQ(combo_box_items(main_window, IDC_PROPERTY_KEY),
              (std::vector<std::string>{"eat_alcohol", "eat_health", "eat_max_power", "eat_portions_num", "eat_power",
                                        "eat_radiation", "eat_satiety", "wounds_heal_perc"}));
    // The model list holds 19 entries; clear_all_and_escape_blank_the_form later checks that the
    // same 19 remain after the form is blanked.
    EXPECT_EQ(combo_box_items(main_window, IDC_FOOD_MODEL),
              (std::vector<std::string>{
                  "equipments\\drink_nonstop.ogf", "equipments\\drink_stalker.ogf", "equipments\\item_antirad.ogf",
                  "equipments\\item_aptechka.ogf", "equipments\\item_aptechka2.ogf", "equipments\\item_aptechka3.ogf",
                  "equipments\\item_bandage.ogf", "equipments\\item_datchik1.ogf", "equipments\\item_datchik2.ogf",
                  "equipments\\item_datchik3.ogf", "equipments\\item_guitar.ogf", "equipments\\item_harmonica.ogf",
                  "equipments\\item_pda.ogf", "equipments\\light_night.ogf", "food\\conserv1.ogf",
                  "weapons\\binoculars\\wpn_binoculars.ogf", "weapons\\bred\\bred.ogf", "weapons\\kolbasa\\kolbasa.ogf",
                  "weapons\\vodka\\vodka_hud.ogf"}));
}

// Runs a second editor on the same game while the first is open. The second must exit with code 0,
// and the first must keep its process and its visible window.
TEST_F(editor_ui_test, second_instance_ends_at_once_with_code_0)
{
    start_editor();
    RunningProgram second;
    ASSERT_TRUE(start_program(EDITOR, game.path(), second));
    // Starts at 99 rather than 0, so a code of 0 at the check below comes from the second
    // program's exit.
    DWORD exit_code = 99;
    ASSERT_TRUE(wait_for_exit(second, exit_code));
    EXPECT_EQ(exit_code, 0u);
    // A zero-timeout wait only polls the process. WAIT_TIMEOUT means the first editor is still
    // running.
    EXPECT_EQ(WaitForSingleObject(editor.process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first editor ended";
    EXPECT_TRUE(IsWindowVisible(main_window));
}

// Rows run in order on a single editor. Each refused row leaves the list as it was, and only the
// last row appends a line.
TEST_F(editor_ui_test, add_checks_key_value_and_length)
{
    // The key alone is 60 characters; with " = " and "0.1" the line is 66, three over the 63 limit
    // in the message.
    static const std::string TOO_LONG_KEY(60, 'k');  // 60 + " = " + "0.1" = 66 characters
    struct {
        const char* name;
        std::string key, value;
        const char* message;     // "Error" box text; nullptr when the line is added
        const char* value_after; // the value field afterwards
    } cases[] = {
        {"empty key", "", "0.1", "Please select an Input from the Combo Box.", "0.1"},
        {"empty value", "eat_alcohol", "", "Please input a Value.", ""},
        {"line too long", TOO_LONG_KEY, "0.1",
         "This property line is too long: key, \" = \" and value may hold at most 63 characters together. "
         "Please shorten the key or the value.",
         "0.1"},
        {"valid pair", "eat_alcohol", "0.1", nullptr, ""},
    };
    start_editor();
    // The starting six lines. A row adds to this copy only when the editor is meant to add a line,
    // and the copy must then equal the list box.
    std::vector<std::string> lines = list_box_items(main_window, IDC_PROPERTY_LIST);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        set_control_text(main_window, IDC_PROPERTY_KEY, row.key);
        set_control_text(main_window, IDC_PROPERTY_VALUE, row.value);
        click_button(main_window, IDC_ADD_PROPERTY);
        // For refused rows the list is then compared with the unchanged copy, so a line added in
        // spite of the error shows up there.
        if (row.message) {
            EXPECT_EQ(answer_message_box(editor, "Error"), row.message);
        } else {
            // A line is built as key, " = ", value and goes at the end. Here that is "eat_alcohol
            // = 0.1", the seventh line.
            lines.push_back(row.key + " = " + row.value);
            // Waiting for the count first keeps the full comparison below from racing the list box
            // update.
            EXPECT_TRUE(wait_until([&] { return property_count() == lines.size(); }));
        }
        EXPECT_EQ(list_box_items(main_window, IDC_PROPERTY_LIST), lines);
        // The key field keeps its text in every case. The value field is emptied only after a
        // successful add, which value_after records.
        EXPECT_EQ(control_text(main_window, IDC_PROPERTY_KEY), row.key);
        EXPECT_EQ(control_text(main_window, IDC_PROPERTY_VALUE), row.value_after);
    }
}

// Clr must empty the property list and touch nothing else: the item name and the key and value
// fields keep what was typed.
TEST_F(editor_ui_test, clr_empties_only_the_property_list)
{
    start_editor();
    set_control_text(main_window, IDC_PROPERTY_KEY, "eat_power");
    set_control_text(main_window, IDC_PROPERTY_VALUE, "7");
    click_button(main_window, IDC_CLEAR_PROPERTIES);
    EXPECT_TRUE(wait_until([&] { return property_count() == 0; }));
    EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "Bread");
    EXPECT_EQ(control_text(main_window, IDC_PROPERTY_KEY), "eat_power");
    EXPECT_EQ(control_text(main_window, IDC_PROPERTY_VALUE), "7");
}

// Escape in the description field must neither close the editor nor blank the form, as it does on
// the main window in the next test.
TEST_F(editor_ui_test, escape_in_the_description_keeps_the_editor_and_the_form)
{
    start_editor();
    set_control_text(main_window, IDC_FOOD_DESCRIPTION, "Crusty loaf");
    press_escape_on(GetDlgItem(main_window, IDC_FOOD_DESCRIPTION));
    // The check is that nothing happens, so the test waits a fixed time rather than for an event.
    Sleep(UI_ABSENCE_MS);
    EXPECT_TRUE(IsWindowVisible(main_window)) << "Escape closed the editor";
    EXPECT_EQ(control_text(main_window, IDC_FOOD_DESCRIPTION), "Crusty loaf");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "Bread");
    // Still the six properties the editor starts with.
    EXPECT_EQ(property_count(), 6u);
}

TEST_F(editor_ui_test, clear_all_and_escape_blank_the_form)
{
    struct {
        const char* name;
        // A plain function pointer; the captureless lambdas below convert to it.
        void (*action)(HWND main_window);
    } cases[] = {
        {"Clear All button", [](HWND window) { click_button(window, IDC_CLEAR_ALL); }},
        {"Escape key", [](HWND window) { press_escape(window); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts its own editor and stops it at the end. A second editor started while
        // one runs exits at once, as the test above shows.
        start_editor();
        set_control_text(main_window, IDC_PROPERTY_KEY, "eat_power");
        set_control_text(main_window, IDC_PROPERTY_VALUE, "7");
        row.action(main_window);
        EXPECT_TRUE(wait_until([&] { return property_count() == 0; }));
        EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "");
        // The blanked form is not all empty strings: weight reads "0.0", cost and icon position
        // "0", and the grid stays 1 by 1.
        EXPECT_EQ(control_text(main_window, IDC_FOOD_WEIGHT), "0.0");
        EXPECT_EQ(control_text(main_window, IDC_FOOD_COST), "0");
        EXPECT_EQ(control_text(main_window, IDC_FOOD_DESCRIPTION), "");
        EXPECT_EQ(control_text(main_window, IDC_ICON_X), "0");
        EXPECT_EQ(control_text(main_window, IDC_ICON_Y), "0");
        EXPECT_EQ(control_text(main_window, IDC_GRID_WIDTH), "1");
        EXPECT_EQ(control_text(main_window, IDC_GRID_HEIGHT), "1");
        EXPECT_EQ(control_text(main_window, IDC_FOOD_MODEL), "");
        // Blanking empties the model text but keeps the 19 choices.
        EXPECT_EQ(combo_box_items(main_window, IDC_FOOD_MODEL).size(), 19u);
        // Like Clr, blanking the form leaves the property key and value fields as typed.
        EXPECT_EQ(control_text(main_window, IDC_PROPERTY_KEY), "eat_power");
        EXPECT_EQ(control_text(main_window, IDC_PROPERTY_VALUE), "7");
        stop_started_programs();
    }
}

// The initial form is Bread, which the stock items.ltx already holds, so Cook refuses it and must
// leave items.ltx byte for byte as written.
TEST_F(editor_ui_test, cook_of_the_initial_bread_is_refused_on_stock_files)
{
    put_stock_files();
    start_editor();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cook(options, "Error"), "The name of the Item you are trying to create already exists.");
    // Checked right after the box is answered, so any write the refused Cook made would show here.
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx"));
    // The refusal gives the dialog back just after its box is answered.
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; })) << "dialog left disabled";
}

// The section Cook appends for the form below (Tasty Bun): written out byte for byte.
static const char* const TASTY_BUN_SECTION =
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
    "visual = food\\conserv1.ogf\r\n"
    "description = enc_equipment_food_tasty_bun\r\n"
    "inv_name = Tasty Bun\r\n"
    "inv_name_short = Tasty Bun\r\n"
    "inv_weight = 0,5\r\n"
    "inv_grid_width = 2\r\n"
    "inv_grid_height = 3\r\n"
    "inv_grid_x = 4\r\n"
    "inv_grid_y = 5\r\n"
    "cost = -2147483648\r\n"
    "attach_angle_offset = -0.287979, 1.560923, 1.544060\r\n"
    "attach_position_offset = 0.096910, -0.013594, 0.107925\r\n"
    "attach_bone_name = bip01_r_hand\r\n"
    "auto_attach = false\r\n"
    "bone_name = bip01_r_hand\r\n"
    "position_offset = 0.0,0.0,0.0\r\n"
    "angle_offset = 1.570790,1.570790,3.92699\r\n"
    "eat_health = 0.5\r\n"
    "slot = 4\r\n"
    "animation_slot = 4\r\n"
    "hud = wpn_vodka_hud\r\n";

// The description's entry, then the name's own, under the id the game reads from "inv_name = Tasty Bun".
static const char* const TASTY_BUN_STRING_ENTRY =
    "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
    "\t\t<text>Fresh bread.</text>\r\n"
    "\t</string>\r\n"
    "\t<string id=\"TastyBun\">\r\n"
    "\t\t<text>Tasty Bun</text>\r\n"
    "\t</string>\r\n"
    "</string_table>";

// The stock string table with the Tasty Bun entry in place of its closing tag.
static std::string string_table_with_tasty_bun()
{
    // The result is what the tests expect after one Cook of Tasty Bun on the stock table.
    std::string text = stock_file("string_table_enc_equipment.xml");
    // Cuts at the first closing tag and appends the entry, which ends with its own closing tag.
    // The commented-tag test below uses rfind instead, because there the first occurrence sits
    // inside the comment.
    return text.substr(0, text.find("</string_table>")) + TASTY_BUN_STRING_ENTRY;
}

// Adds the Tasty Bun form to editor_ui_test, for tests that need a Cook to succeed.
class cook_ui_test : public editor_ui_test {
protected:
    // The form for the item Tasty Bun; the cost field holds 2^31, which is written as a negative number.
    void fill_tasty_bun()
    {
        set_control_text(main_window, IDC_FOOD_NAME, "Tasty Bun");
        // Typed with a decimal comma, and TASTY_BUN_SECTION expects "inv_weight = 0,5" as typed.
        set_control_text(main_window, IDC_FOOD_WEIGHT, "0,5");
        // 2147483648 is one more than the largest 32-bit signed value, 2147483647.
        // TASTY_BUN_SECTION expects "cost = -2147483648".
        set_control_text(main_window, IDC_FOOD_COST, "2147483648");
        set_control_text(main_window, IDC_FOOD_MODEL, "food\\conserv1.ogf");
        set_control_text(main_window, IDC_FOOD_DESCRIPTION, "Fresh bread.");
        set_control_text(main_window, IDC_GRID_WIDTH, "2");
        // Leading zeros are typed on purpose: the section expects "inv_grid_height = 3".
        set_control_text(main_window, IDC_GRID_HEIGHT, "003");
        set_control_text(main_window, IDC_ICON_X, "4");
        set_control_text(main_window, IDC_ICON_Y, "5");
        // The six starting properties are cleared first, so eat_health = 0.5 is the section's only
        // property line.
        click_button(main_window, IDC_CLEAR_PROPERTIES);
        ASSERT_TRUE(wait_until([&] { return property_count() == 0; }));
        set_control_text(main_window, IDC_PROPERTY_KEY, "eat_health");
        set_control_text(main_window, IDC_PROPERTY_VALUE, "0.5");
        click_button(main_window, IDC_ADD_PROPERTY);
        ASSERT_TRUE(wait_until([&] { return property_count() == 1; }));
    }
};

// Three cooks on one options dialog. The first is the plain case, the second adds trader lines,
// and the third meets the name an earlier cook made.
TEST_F(cook_ui_test, new_item_then_traders_then_same_name_refused)
{
    put_stock_files();
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    // Supply to traders starts unticked, so the first Cook must leave all four trade files as they
    // are.
    EXPECT_FALSE(is_checked(options, IDC_SUPPLY_TO_TRADERS));

    // Without traders: the section and the string entry; the trade files stay as they were.
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    // The section is appended at the very end of the stock file, after its last byte.
    const std::string items_after_bun = stock_file("items.ltx") + TASTY_BUN_SECTION;
    EXPECT_EQ(game.read(ITEMS), items_after_bun);
    EXPECT_EQ(game.read(STRING_TABLE), string_table_with_tasty_bun());
    // Indices 0 to 3 are exactly the four trade files.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(game.read(STOCK_PATHS[i]), stock_file(STOCK_NAMES[i])) << STOCK_NAMES[i];

    // A new name with the box ticked: one line under each of the 24 list headers.
    set_control_text(main_window, IDC_FOOD_NAME, "Crisp Roll");
    // Ticked in the dialog that is already open. The form changed only its name, so this Cook
    // makes a second item, crisp_roll.
    set_checked(options, IDC_SUPPLY_TO_TRADERS, true);
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    struct {
        const char* file;
        const char* header;
        const char* value;
    } lists[] = {
        {"trade_barman.ltx", "[barman_generic_buy]", "0.3, 0.1"},
        {"trade_barman.ltx", "[supplies_start]", "10, 0.5"},
        {"trade_barman.ltx", "[supplies_after_darkvalley]", "10, 0.5"},
        {"trade_barman.ltx", "[supplies_after_brain]", "10, 0.5"},
        {"trade_barman.ltx", "[barman_start_sell]", "1, 3"},
        {"trade_barman.ltx", "[barman_after_darkvalley_sell]", "1, 3"},
        {"trade_barman.ltx", "[barman_after_brain_sell]", "1, 3"},
        {"trade_ecolog.ltx", "[ecolog_generic_buy]", "0.3, 0.1"},
        {"trade_ecolog.ltx", "[supplies_start]", "10, 0.5"},
        {"trade_ecolog.ltx", "[supplies_after_brain]", "10, 0.5"},
        {"trade_ecolog.ltx", "[ecolog_start_sell]", "1, 3"},
        {"trade_ecolog.ltx", "[ecolog_after_brain_sell]", "1, 3"},
        {"trade_dolg.ltx", "[dolg_generic_buy]", "0.3, 0.1"},
        {"trade_dolg.ltx", "[supplies_start]", "10, 0.5"},
        {"trade_dolg.ltx", "[supplies_after_rg6]", "10, 0.5"},
        {"trade_dolg.ltx", "[dolg_start_sell]", "1, 3"},
        {"trade_dolg.ltx", "[dolg_after_rg6_sell]", "1, 3"},
        {"trade_freedom.ltx", "[freedom_generic_buy]", "0.3, 0.1"},
        {"trade_freedom.ltx", "[supplies_start]", "10, 0.5"},
        {"trade_freedom.ltx", "[supplies_after_dolg]", "10, 0.5"},
        {"trade_freedom.ltx", "[supplies_after_pavlik]", "10, 0.5"},
        {"trade_freedom.ltx", "[freedom_sell_start]", "1, 3"},
        {"trade_freedom.ltx", "[freedom_sell_after_dolg]", "1, 3"},
        {"trade_freedom.ltx", "[freedom_sell_after_pavlik]", "1, 3"},
    };
    // Counts every "crisp_roll = " in the four files. Searching again from at + 1 finds each one
    // once, including ones outside the expected lists.
    size_t added_lines = 0;
    for (const char* name : {"trade_barman.ltx", "trade_ecolog.ltx", "trade_dolg.ltx", "trade_freedom.ltx"}) {
        const std::string text = game.read(std::string("\\gamedata\\config\\misc\\") + name);
        for (size_t at = text.find("crisp_roll = "); at != std::string::npos; at = text.find("crisp_roll = ", at + 1))
            ++added_lines;
        for (const auto& list : lists) {
            if (std::string(list.file) != name) continue;
            SCOPED_TRACE(std::string(name) + " " + list.header);
            // The first occurrence in this file. Headers such as [supplies_start] recur across
            // files, which is why only this file's rows are checked.
            size_t header = text.find(list.header);
            ASSERT_NE(header, std::string::npos);
            // The line after the header: + 2 skips its CRLF. The new line must sit directly under
            // the header.
            size_t line_start = text.find("\r\n", header) + 2;
            EXPECT_EQ(text.substr(line_start, text.find("\r\n", line_start) - line_start),
                      std::string("crisp_roll = ") + list.value);
        }
    }
    // The lists give 7 + 5 + 5 + 7 = 24 headers. A total of 24 means no line was written anywhere
    // but under them.
    EXPECT_EQ(added_lines, 24u);

    // The same name again is one of ours: the editor asks first, and No changes nothing.
    const auto before = game.tree();
    // regex_match needs the whole box text to fit, so the timestamp must have exactly this shape
    // and nothing may follow the question.
    const std::regex question(R"('Crisp Roll' is already in the game \(cooked \d{4}-\d\d-\d\d \d\d:\d\d\)\. )"
                              R"(Replace it with this form\?)");
    click_button(options, IDC_COOK_NOW);
    EXPECT_TRUE(std::regex_match(answer_message_box(editor, "Cook", IDNO), question));
    // A full snapshot of the game directory, so answering No must change no file at all.
    EXPECT_EQ(game.tree(), before);

    // Yes replaces it where it stands: its new weight in its one section.
    set_control_text(main_window, IDC_FOOD_WEIGHT, "0.9");
    // The same name with a new weight; this time Yes is expected to replace the section in place.
    click_button(options, IDC_COOK_NOW);
    EXPECT_TRUE(std::regex_match(answer_message_box(editor, "Cook", IDYES), question));
    EXPECT_EQ(answer_message_box(editor, "Success"), "Cooking completed.");
    const std::string items = game.read(ITEMS);
    // Equal first and last positions mean at most one section; the next check shows it is there
    // and carries the new weight.
    EXPECT_EQ(items.find("[crisp_roll]"), items.rfind("[crisp_roll]"));
    EXPECT_NE(items.find("inv_name = Crisp Roll\r\ninv_name_short = Crisp Roll\r\ninv_weight = 0.9\r\n"), std::string::npos);
}

TEST_F(cook_ui_test, hostile_text_is_refused_or_escaped_and_a_commented_closing_tag_keeps_the_table)
{
    put_stock_files();
    // A comment near the top that mentions the closing tag must not cut the 49 entries after it.
    std::string table = stock_file("string_table_enc_equipment.xml");
    // The comment goes right after the root line, ahead of every entry.
    const std::string root = "<string_table>\r\n";
    table.insert(table.find(root) + root.size(), "<!-- every entry stands before </string_table> -->\r\n");
    game.write(STRING_TABLE, table);
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);

    // A name holding ']' is refused before anything is written; both files are compared right
    // after.
    set_control_text(main_window, IDC_FOOD_NAME, "bread];");
    EXPECT_EQ(cook(options, "Error"), "The item name cannot be used: the game's configuration files cannot hold "
                                      "the character ']' in it. Please change the name.");
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx"));
    EXPECT_EQ(game.read(STRING_TABLE), table);

    set_control_text(main_window, IDC_FOOD_NAME, "Tasty Bun");
    // Holds '&', tags and a lone '<', each of which must come out escaped in the text element.
    set_control_text(main_window, IDC_FOOD_DESCRIPTION, "Tom & Jerry <b>bold</b> a<b");
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    // rfind cuts at the real closing tag at the end. The commented tag and the entries after it
    // must all remain.
    EXPECT_EQ(game.read(STRING_TABLE), table.substr(0, table.rfind("</string_table>")) +
                                           "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
                                           "\t\t<text>Tom &amp; Jerry &lt;b&gt;bold&lt;/b&gt; a&lt;b</text>\r\n"
                                           "\t</string>\r\n"
                                           "\t<string id=\"TastyBun\">\r\n"
                                           "\t\t<text>Tasty Bun</text>\r\n"
                                           "\t</string>\r\n"
                                           "</string_table>");
}

TEST_F(cook_ui_test, read_only_items_ltx_fails_the_whole_cook_until_made_writable)
{
    put_stock_files();
    // items.ltx is made read-only before the snapshot, so the snapshot includes that state.
    game.set_read_only(ITEMS, true);
    const auto before = game.tree();
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    // With traders ticked, an unchanged tree also shows that no trade file was written before
    // items.ltx failed.
    set_checked(options, IDC_SUPPLY_TO_TRADERS, true);

    EXPECT_EQ(cook(options, "Error"), "The item was not cooked: '" + game.file(ITEMS) +
                                          "' could not be written (it is read-only). Nothing was changed.");
    // The options dialog must be enabled again once the error box is answered, since the second
    // Cook below reuses it.
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; }));
    EXPECT_EQ(game.tree(), before);

    // Writable again: exactly one section, one string table entry and 24 trader lines.
    game.set_read_only(ITEMS, false);
    // The same dialog and form as the failed attempt, so every write is made once here, not twice.
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
    EXPECT_EQ(game.read(STRING_TABLE), string_table_with_tasty_bun());
    size_t trader_lines = 0;
    for (size_t i = 0; i < 4; ++i) {
        const std::string text = game.read(STOCK_PATHS[i]);
        // The leading CRLF counts only lines that begin with "tasty_bun = ", 24 in all as in the
        // trader test above.
        for (size_t at = text.find("\r\ntasty_bun = "); at != std::string::npos; at = text.find("\r\ntasty_bun = ", at + 1))
            ++trader_lines;
    }
    EXPECT_EQ(trader_lines, 24u);
}

// No stock files are put first, so Cook has to create the directory tree and write the stock files
// itself before appending.
TEST_F(cook_ui_test, empty_game_directory_gets_the_tree_and_the_stock_files)
{
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    for (const char* directory : {"\\gamedata", "\\gamedata\\config", "\\gamedata\\config\\misc",
                                  "\\gamedata\\config\\text", "\\gamedata\\config\\text\\eng"})
        EXPECT_TRUE(game.exists(directory)) << directory;
    // Traders are not ticked, so the four trade files must equal the stock copies the editor
    // wrote.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(game.read(STOCK_PATHS[i]), stock_file(STOCK_NAMES[i])) << STOCK_NAMES[i];
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
    EXPECT_EQ(game.read(STRING_TABLE), string_table_with_tasty_bun());
}

TEST_F(cook_ui_test, without_registry_value_the_prompt_comes_once)
{
    // An empty install path, so the editor has no directory and has to ask for one.
    set_registry_install_path("");
    put_stock_files();
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    click_button(options, IDC_COOK_NOW);
    // The directory prompt appears when Cook is pressed; its field starts empty because no
    // directory is known.
    HWND prompt = wait_for_window(editor, "#32770", "Dialog");
    ASSERT_NE(prompt, nullptr) << "no directory prompt";
    EXPECT_EQ(control_text(prompt, IDC_DIRECTORY_FIELD), "");
    // Closing the prompt gives no directory, which ends in the error box below.
    close_window(prompt);
    EXPECT_EQ(answer_message_box(editor, "Error"), "The install directory does not exist.");

    // The second Cook must report the error straight away; the wait with timeout 0 confirms no
    // prompt opened.
    click_button(options, IDC_COOK_NOW);
    EXPECT_EQ(answer_message_box(editor, "Error"), "The install directory does not exist.");
    EXPECT_EQ(wait_for_window(editor, "#32770", "Dialog", 0), nullptr) << "the prompt came back";
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx"));
}

// GOG's installer writes no key of the game's own, only its record in the 32-bit view.
TEST_F(cook_ui_test, finds_a_gog_game_without_asking)
{
    // No install path of the game's own; only the 32-bit registry view holds a record, and Cook
    // must find the game from it.
    set_registry_install_path("");
    set_gog_path(game.path(), RegistryView::bits_32);
    put_stock_files();
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    // Checked only after Cook has finished, so a prompt that came and went would be missed; a
    // prompt left open would block the Success box.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Dialog", 0), nullptr) << "the directory prompt came";
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
}

TEST_F(editor_ui_test, reset_game_items_asks_first)
{
    put_stock_files();
    // Three of the six files are overwritten, so a reset must rewrite those and leave the other
    // three as stock.
    for (const char* path : {STOCK_PATHS[0], ITEMS, STRING_TABLE}) game.write(path, "changed");
    start_editor();

    choose_menu_item(main_window, IDM_RESET_GAME_ITEMS);
    // Cancel on the warning must leave the changed files as they are.
    EXPECT_EQ(answer_message_box(editor, "Warning", IDCANCEL),
              "This will reset all Game Item Files back to their original state.");
    EXPECT_EQ(game.read(ITEMS), "changed");

    choose_menu_item(main_window, IDM_RESET_GAME_ITEMS);
    EXPECT_EQ(answer_message_box(editor, "Warning", IDOK),
              "This will reset all Game Item Files back to their original state.");
    // Each file is its own commit, the string table the last.
    EXPECT_TRUE(wait_until([&] { return game.read_when_there(STRING_TABLE) == stock_file(STOCK_NAMES[5]); }));
    // All six must equal the stock copies, including the three that were never changed.
    for (size_t i = 0; i < std::size(STOCK_NAMES); ++i)
        EXPECT_EQ(game.read(STOCK_PATHS[i]), stock_file(STOCK_NAMES[i])) << STOCK_NAMES[i];
}

TEST_F(editor_ui_test, delete_local_content_asks_first)
{
    put_stock_files();
    start_editor();

    choose_menu_item(main_window, IDM_DELETE_LOCAL_CONTENT);
    EXPECT_EQ(answer_message_box(editor, "Warning", IDCANCEL),
              "This will delete all of the local content relative to Item Modification.");
    // After Cancel all six stock files must still exist.
    for (const char* path : STOCK_PATHS) EXPECT_TRUE(game.exists(path)) << path;

    choose_menu_item(main_window, IDM_DELETE_LOCAL_CONTENT);
    answer_message_box(editor, "Warning", IDOK);
    // The string table is waited for before the other files are checked.
    EXPECT_TRUE(wait_until([&] { return !game.exists(STRING_TABLE); }));
    for (const char* path : STOCK_PATHS) EXPECT_FALSE(game.exists(path)) << path;
    // The files go, but their directory stays.
    EXPECT_TRUE(game.exists("\\gamedata\\config\\text\\eng"));
}

TEST_F(editor_ui_test, put_back_asks_naming_the_reset_and_brings_the_files_back)
{
    put_stock_files();
    game.write(ITEMS, "changed by another mod");
    start_editor();

    choose_menu_item(main_window, IDM_PUT_BACK);
    // Before any reset or deletion there is nothing kept, so Put Back only reports that.
    EXPECT_EQ(answer_message_box(editor, "Error"), "Nothing to put back: no reset or deletion of this game was kept.");

    // The reset keeps the text another mod wrote, which Put Back later brings back.
    choose_menu_item(main_window, IDM_RESET_GAME_ITEMS);
    answer_message_box(editor, "Warning", IDOK);
    ASSERT_TRUE(wait_until([&] { return game.read_when_there(ITEMS) == stock_file("items.ltx"); }));

    choose_menu_item(main_window, IDM_PUT_BACK);
    const std::string question = answer_message_box(editor, "Put Back", IDNO);
    // Only the start is compared, up to the "(20" that opens the timestamp, because the rest of
    // the text varies.
    EXPECT_EQ(question.find("Put the game's configuration files and item records back as they were before the last reset (20"), 0u)
        << question;
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx"));

    choose_menu_item(main_window, IDM_PUT_BACK);
    answer_message_box(editor, "Put Back", IDYES);
    const std::string done = answer_message_box(editor, "Success");
    EXPECT_EQ(done.find("The game's files were put back as they were before the last reset (20"), 0u) << done;
    // Yes restores the file as it was before the reset, not the stock copy.
    EXPECT_EQ(game.read(ITEMS), "changed by another mod");
}

// Files another program holds open stay as they are and are named in one box; the others go.
TEST_F(editor_ui_test, delete_local_content_names_each_file_it_could_not_delete)
{
    put_stock_files();
    std::vector<HANDLE> locks;
    for (const char* path : {STOCK_PATHS[0], STRING_TABLE}) {
        // Share mode 0 lets no other handle open the file, so the editor cannot delete these two.
        locks.push_back(CreateFileA(game.file(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(locks.back(), INVALID_HANDLE_VALUE) << path;
    }
    start_editor();

    choose_menu_item(main_window, IDM_DELETE_LOCAL_CONTENT);
    answer_message_box(editor, "Warning", IDOK);
    // One box names both locked files with their full paths; the other four are deleted.
    EXPECT_EQ(answer_message_box(editor, "Error"),
              "Some local content was not deleted:\n'" + game.file(STOCK_PATHS[0]) +
                  "' could not be deleted (it is in use by another program).\n'" + game.file(STRING_TABLE) +
                  "' could not be deleted (it is in use by another program).\n"
                  "The other files were deleted. Delete again once these can be deleted.");
    // The handles are closed before reading, so the reads below are not refused.
    for (HANDLE lock : locks) CloseHandle(lock);
    EXPECT_EQ(game.read(STOCK_PATHS[0]), stock_file(STOCK_NAMES[0]));
    EXPECT_EQ(game.read(STRING_TABLE), stock_file(STOCK_NAMES[5]));
    // Indices 1 to 4 are the files that were not locked.
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(game.exists(STOCK_PATHS[i])) << STOCK_PATHS[i];
}

TEST_F(editor_ui_test, only_one_text_viewer_at_a_time)
{
    start_editor();
    // The Icon List is opened first and stays open while the next menu choices are made.
    choose_menu_item(main_window, IDM_ICONS_LIST);
    HWND icon_list = wait_for_window(editor, "#32770", "Icon List");
    ASSERT_NE(icon_list, nullptr);

    choose_menu_item(main_window, IDM_AUTO_DEBUG);
    choose_menu_item(main_window, IDM_ICONS_LIST);
    // While the Icon List is open, choosing Auto Debug must open no second viewer within the
    // absence wait.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Auto Debug", UI_ABSENCE_MS), nullptr);
    // The main window stays usable while the viewer is open.
    click_button(main_window, IDC_CLEAR_PROPERTIES);
    EXPECT_TRUE(wait_until([&] { return property_count() == 0; }));

    // Once the Icon List is closed, Auto Debug opens normally.
    close_window(icon_list);
    ASSERT_TRUE(wait_for_window_closed(icon_list));
    choose_menu_item(main_window, IDM_AUTO_DEBUG);
    EXPECT_NE(wait_for_window(editor, "#32770", "Auto Debug"), nullptr);
}

TEST_F(cook_ui_test, set_directory_replaces_the_registry_directory)
{
    put_stock_files();
    // A second, empty directory distinct from the game directory that the registry names.
    TempDirectory typed;
    start_editor();
    fill_tasty_bun();
    choose_menu_item(main_window, IDM_SET_DIRECTORY);
    HWND prompt = wait_for_window(editor, "#32770", "Dialog");
    ASSERT_NE(prompt, nullptr) << "no directory prompt";
    set_control_text(prompt, IDC_DIRECTORY_FIELD, typed.path());
    click_button(prompt, IDC_DIRECTORY_OK);
    ASSERT_TRUE(wait_for_window_closed(prompt));

    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cook(options, "Success"), "Cooking completed.");
    // Cook writes under the typed directory, adding the stock files there itself, while the
    // registry's game directory stays stock.
    EXPECT_EQ(typed.read(ITEMS), stock_file("items.ltx") + TASTY_BUN_SECTION);
    EXPECT_EQ(game.read(ITEMS), stock_file("items.ltx"));
}

TEST_F(cook_ui_test, too_long_game_directory_is_refused_before_writing)
{
    // With the string table's relative path (56 characters) the full path would pass 259 characters.
    std::string long_directory = game.path() + "\\";
    // Pads the directory to exactly 210 characters. The string table's relative path adds 56,
    // giving 266, which is over 259.
    long_directory += std::string(210 - long_directory.size(), 'd');
    // Creates the directory relative to the game path, so it exists and only its length can cause
    // the refusal.
    game.make_directory(long_directory.substr(game.path().size()));
    set_registry_install_path(long_directory);
    start_editor();
    fill_tasty_bun();
    HWND options = open_cook_options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(cook(options, "Error"),
              "The install directory path is too long: the game's configuration files under it would exceed 259 "
              "characters. Nothing was written. Please choose a shorter directory with Set Directory.");
    // Nothing was created under the long directory, so Cook refused before its first write.
    EXPECT_FALSE(game.exists(long_directory.substr(game.path().size()) + "\\gamedata"));
    // The refusal gives the dialog back just after its box is answered.
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(options) != FALSE; })) << "dialog left disabled";
}
