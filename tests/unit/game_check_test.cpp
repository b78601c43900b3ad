// Check Game against small game trees, each with one fault or its near miss, and a cooked game.
#include "check/crash_log.h"
#include "check/game_check.h"
#include "commands/cook_command.h"
#include "commands/remove_command.h"
#include "gamedata/item_record.h"
#include "platform/os.h"
#include "stock_source.h"
#include "test_support.h"
#include "tests/support/game_archive_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A DDS header as far as the checker reads it: the magic, then height at byte 12 and width at 16.
std::string dds_header(uint32_t width, uint32_t height)
{
    // Writes both values little-endian after the 4-byte magic; the rest of the 128 bytes stays
    // zero.
    std::string bytes = "DDS " + std::string(124, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[12 + i] = static_cast<char>(height >> (8 * i));
        bytes[16 + i] = static_cast<char>(width >> (8 * i));
    }
    return bytes;
}

// The head of a string table that declares windows-1251, which the entity rows rely on.
const char* const WINDOWS_1251_HEAD = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<string_table>\r\n";

std::string string_entry(const std::string& id, const std::string& text)
{
    // The text goes in as it is, so an entity such as &amp; stays escaped in the file the checker
    // reads.
    return "\t<string id=\"" + id + "\">\r\n\t\t<text>" + text + "</text>\r\n\t</string>\r\n";
}

// A small game without a fault: one item with its model, texts and icon, and a trader for it.
void write_clean_game(const TempDirectory& game)
{
    // Paths are backslash-separated below the game root. system.ltx is the root the check starts
    // from, and it reaches the other configuration files through its includes.
    game.write("\\gamedata\\config\\system.ltx",
               "; the root\r\n"
               "#include \"misc\\immunities.ltx\"\r\n"
               "#include \"misc\\items.ltx\"\r\n"
               "#include \"localization.ltx\"\r\n");
    game.write("\\gamedata\\config\\misc\\immunities.ltx", "[identity_immunities]\r\nburn_immunity = 1.0\r\n");
    // The item pie takes identity_immunities as its parent, which system.ltx includes earlier. It
    // names the model, text ids and icon cells that the other files provide.
    game.write("\\gamedata\\config\\misc\\items.ltx",
               "[pie]:identity_immunities\r\n"
               "visual = food\\pie\r\n"
               "inv_name = pie_name\r\n"
               "description = pie_text\r\n"
               "inv_grid_width = 1\r\n"
               "inv_grid_height = 1\r\n"
               "inv_grid_x = 1\r\n"
               "inv_grid_y = 2\r\n");
    game.write("\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = eng\r\nfiles = st_items\r\n");
    game.write("\\gamedata\\config\\text\\eng\\st_items.xml", std::string(WINDOWS_1251_HEAD) +
                                                               string_entry("pie_name", "Pie") +
                                                               string_entry("pie_text", "A pie.") + "</string_table>\r\n");
    game.write("\\gamedata\\config\\misc\\trade_barman.ltx",
               "[trader]\r\nbuy_condition = barman_generic_buy\r\nbuy_supplies = supplies_start\r\n"
               "[barman_generic_buy]\r\npie = 0.3, 0.1\r\n"
               "[supplies_start]\r\npie = 5, 1\r\n");
    game.write("\\gamedata\\meshes\\food\\pie.ogf", "model");
    // 500 x 500 pixels is the sheet size the 'icon outside the sheet' row reports.
    game.write("\\gamedata\\textures\\ui\\ui_icon_equipment.dds", dds_header(500, 500));
}

// Renders each finding with finding_line, so rows compare whole messages with their severity and
// location.
std::vector<std::string> finding_lines(const GameCheck& check)
{
    std::vector<std::string> lines;
    for (const Finding& finding : check.findings) lines.push_back(finding_line(finding));
    return lines;
}

// files replace or add paths over a fresh clean game; expected lists the finding lines in order,
// and an empty list means none.
struct TreeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written over the clean game
    std::vector<std::string> expected;
};

}  // namespace

TEST(game_check_test, a_clean_game_gives_no_finding)
{
    TempDirectory game;
    write_clean_game(game);
    const GameCheck check = check_game(game.path());
    ASSERT_TRUE(check.checked) << check.failure;
    // With no findings the text is only the summary line, plural even for zero.
    EXPECT_EQ(game_check_text(check, "\n"), "0 errors, 0 warnings.\n");
}

TEST(game_check_test, each_fault_gives_its_finding_and_its_near_miss_none)
{
    TempDirectory base;
    write_clean_game(base);
    const std::string items = base.read("\\gamedata\\config\\misc\\items.ltx");
    const std::string system = base.read("\\gamedata\\config\\system.ltx");
    // "key = " is 6 bytes, so this line is 4094 bytes without its line end; the failing row adds
    // one more 'v' for 4095.
    const std::string line_4094 = "key = " + std::string(4088, 'v');
    // 63 bytes is the longest name the warning allows, so adding one byte gives the 64-byte
    // warning row.
    const std::string name_63 = std::string(63, 's');
    ItemRecord gone;
    gone.name = "Old Cake";
    gone.id = "old_cake";
    // The time is stored with seconds, while the expected finding shows it only to the minute.
    gone.when = "2026-12-01 10:20:30";
    gone.how = HOW_COOKED;
    const TreeCase cases[] = {
        {"missing include", {{"\\gamedata\\config\\system.ltx", system + "#include \"misc\\missing.ltx\"\r\n"}},
         {"error: gamedata\\config\\system.ltx:5: Can't find include file: 'misc\\missing.ltx'."}},
        {"include in a subfolder in another letter case",
         {{"\\gamedata\\config\\system.ltx", system + "#include \"MISC\\Sub\\Extra.LTX\" ; more\r\n"},
          {"\\gamedata\\config\\misc\\sub\\extra.ltx", "[extra]\r\nkey = 1\r\n"}},
         {}},
        {"a semicolon in double quotes cuts the include's name, which the game then looks for",
         {{"\\gamedata\\config\\system.ltx", system + "#include \"misc\\pie;old.ltx\"\r\n"}},
         {"error: gamedata\\config\\system.ltx:5: Can't find include file: 'misc\\pie'."}},
        {"an include cut by '//' reads the file of the name left",
         {{"\\gamedata\\config\\system.ltx", system + "#include \"misc\\extra.ltx//old\"\r\n"},
          {"\\gamedata\\config\\misc\\extra.ltx", "[extra]\r\n[extra]\r\n"}},
         {"error: gamedata\\config\\misc\\extra.ltx:2: Duplicate section 'extra' found (first at "
          "gamedata\\config\\misc\\extra.ltx:1)."}},
        {"include without double quotes", {{"\\gamedata\\config\\system.ltx", system + "#include misc\\items.ltx\r\n"}},
         {"warning: gamedata\\config\\system.ltx:5: Include without a file name in double quotes: the game may not "
          "read it as meant."}},
        {"line over 4094 bytes",
         {{"\\gamedata\\config\\misc\\items.ltx", items + line_4094 + "v\r\n"}},
         {"error: gamedata\\config\\misc\\items.ltx:9: Line of 4095 bytes: the game reads lines of at most 4094 bytes."}},
        {"line of 4094 bytes", {{"\\gamedata\\config\\misc\\items.ltx", items + line_4094 + "\r\n"}}, {}},
        {"duplicate section in another file",
         {{"\\gamedata\\config\\system.ltx", system + "#include \"misc\\more.ltx\"\r\n"},
          {"\\gamedata\\config\\misc\\more.ltx", "; more\r\n[Pie]\r\nkey = 1\r\n"}},
         {"error: gamedata\\config\\misc\\more.ltx:2: Duplicate section 'pie' found (first at "
          "gamedata\\config\\misc\\items.ltx:1)."}},
        {"key given twice", {{"\\gamedata\\config\\misc\\items.ltx", items + "inv_grid_x = 3\r\ninv_grid_x = 1\r\n"}}, {}},
        {"parent defined only later",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "[cake]:pastry\r\nkey = 1\r\n[pastry]\r\n"}},
         {"error: gamedata\\config\\misc\\items.ltx:9: Can't open section 'pastry'"}},
        {"parent still open when a file included in it names it",
         {{"\\gamedata\\config\\system.ltx", system + "[open]\r\n#include \"misc\\child.ltx\"\r\n"},
          {"\\gamedata\\config\\misc\\child.ltx", "[child]:open\r\n"}},
         {"error: gamedata\\config\\misc\\child.ltx:1: Can't open section 'open'"}},
        {"parent defined before, named in another letter case",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "[cake]: PIE , identity_immunities\r\n"}}, {}},
        {"listed string table missing",
         {{"\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = eng\r\nfiles = st_items, st_gone\r\n"}},
         {"error: gamedata\\config\\localization.ltx:3: string table xml file not found: "
          "'gamedata\\config\\text\\eng\\st_gone.xml'."}},
        {"string table of another language",
         {{"\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = rus\r\nfiles = st_items\r\n"}},
         {"error: gamedata\\config\\localization.ltx:3: string table xml file not found: "
          "'gamedata\\config\\text\\rus\\st_items.xml'.",
          "warning: gamedata\\config\\misc\\items.ltx:3: Text id 'pie_name' has no text in 'rus': the game shows the id "
          "itself.",
          "warning: gamedata\\config\\misc\\items.ltx:4: Text id 'pie_text' has no text in 'rus': the game shows the id "
          "itself."}},
        {"language that is no plain folder name: the commands refuse it, no text is looked for",
         {{"\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = en-us\r\nfiles = st_items\r\n"}},
         {"warning: gamedata\\config\\localization.ltx:2: The language 'en-us' is not a plain folder name (letters, "
          "digits and '_', at most 16): Cook, Install and Reset refuse this game."}},
        {"model missing",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "visual = food\\cake\r\n"}},
         {"error: gamedata\\config\\misc\\items.ltx:9: Can't find model file 'gamedata\\meshes\\food\\cake.ogf' (item "
          "'pie')."}},
        {"model named with its extension and in another letter case",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "visual = Food\\PIE.ogf\r\n"}}, {}},
        {"supplies and buy lists naming no section",
         {{"\\gamedata\\config\\misc\\trade_barman.ltx",
           "[trader]\r\n[barman_generic_buy]\r\ncake = 0.3, 0.1\r\n[supplies_start]\r\npie = 5, 1\r\ncake = 5, 1\r\n"}},
         {"warning: gamedata\\config\\misc\\trade_barman.ltx:3: The list [barman_generic_buy] names 'cake', which is no "
          "section of the game.",
          "error: gamedata\\config\\misc\\trade_barman.ltx:6: Can't open section 'cake'"}},
        {"a trade file's own sections are no duplicates of the game's",
         {{"\\gamedata\\config\\misc\\trade_ecolog.ltx", "[trader]\r\n[supplies_start]\r\nPie = 5, 1\r\n"}}, {}},
        {"text id without text",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "inv_name_short = pie short\r\n"}},
         {"warning: gamedata\\config\\misc\\items.ltx:9: Text id 'pieshort' has no text in 'eng': the game shows the id "
          "itself."}},
        {"section name of 64 bytes",
         {{"\\gamedata\\config\\system.ltx", system + "[" + name_63 + "x]\r\n[" + name_63 + "]\r\n"}},
         {"warning: gamedata\\config\\system.ltx:5: Section name '" + name_63 + "x' is 64 bytes long: saved games keep "
          "at most 63, so a save holding this item may not load."}},
        {"icon outside the sheet",
         {{"\\gamedata\\config\\misc\\items.ltx", items + "inv_grid_x = 10\r\n"}},
         {"warning: gamedata\\config\\misc\\items.ltx:9: Icon cells of 'pie' (x 10, y 2, 1 x 1) lie outside the icon "
          "sheet (500 x 500 pixels)."}},
        {"icons overlapping; one on the very same cells and one beside them are fine",
         {{"\\gamedata\\config\\misc\\items.ltx",
           items + "[twin]:pie\r\n[tart]:pie\r\ninv_grid_x = 2\r\n[cake]:pie\r\ninv_grid_x = 2\r\ninv_grid_width = 2\r\n"}},
         {"warning: gamedata\\config\\misc\\items.ltx:13: Icon cells of 'cake' (x 2, y 2, 2 x 1) overlap those of 'tart' "
          "(gamedata\\config\\misc\\items.ltx:11)."}},
        {"entity in a windows-1251 string table",
         {{"\\gamedata\\config\\text\\eng\\st_items.xml",
           std::string(WINDOWS_1251_HEAD) + string_entry("pie_name", "Pie &amp; cream") + string_entry("pie_text", "A pie.") +
               "</string_table>\r\n"}},
         {"warning: gamedata\\config\\text\\eng\\st_items.xml:4: The game shows '&amp;' as it is written: a string "
          "table declared windows-1251 is read without decoding entities."}},
        {"entity in a UTF-8 string table",
         {{"\\gamedata\\config\\text\\eng\\st_items.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<string_table>\r\n" + string_entry("pie_name", "Pie &amp; cream") +
               string_entry("pie_text", "A pie.") + "</string_table>\r\n"}},
         {}},
        {"bytes that are no UTF-8 in a UTF-8 string table",
         {{"\\gamedata\\config\\text\\eng\\st_items.xml",
           "<?xml version=\"1.0\" ?>\r\n<string_table>\r\n" + string_entry("pie_name", "\xcf\xe8\xf0\xee\xe3") +
               string_entry("pie_text", "A pie.") + "</string_table>\r\n"}},
         {"error: gamedata\\config\\text\\eng\\st_items.xml:4: Prohibitive character in UTF-8 encoding."}},
        {"record of ours whose item is gone",
         {{record_relative_path(gone.id), item_record_text(gone)}},
         {"warning: " + record_relative_path(gone.id).substr(1) + ":4: 'Old Cake (cooked 2026-12-01 10:20)' is no longer in "
          "the game's files: no section 'old_cake'."}},
        {"a file nothing includes",
         {{"\\gamedata\\config\\misc\\unused.ltx", "[pie]\r\n[x]:nothing\r\n#include \"gone.ltx\"\r\n"}}, {}},
    };
    // Each row gets a fresh game, and its files are written after the clean ones so they replace
    // them, so no row sees another's files.
    for (const TreeCase& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory game;
        write_clean_game(game);
        for (const auto& [path, bytes] : row.files) game.write(path, bytes);
        const GameCheck check = check_game(game.path());
        // ASSERT stops the row if the check could not run at all, printing its failure text.
        ASSERT_TRUE(check.checked) << check.failure;
        EXPECT_EQ(finding_lines(check), row.expected);
    }
}

TEST(game_check_test, the_archives_are_read_where_no_loose_file_is_and_a_damaged_one_stops_the_check)
{
    TempDirectory game;
    // The include spells MISC\\More.ltx while the archive holds misc\\more.ltx. The finding
    // locates the first pie under the include's spelling, so archive names match in any letter
    // case.
    game.write("\\gamedata.db0", game_archive_bytes({stored_member("config\\system.ltx", "#include \"MISC\\More.ltx\"\r\n[pie]\r\n"),
                                                      compressed_member("config\\misc\\more.ltx", "[Pie]\r\n[cake]\r\n")}));
    GameCheck check = check_game(game.path());
    ASSERT_TRUE(check.checked) << check.failure;
    EXPECT_EQ(game_check_text(check, "\n"),
              "error: gamedata\\config\\system.ltx:2: Duplicate section 'pie' found (first at "
              "gamedata\\config\\MISC\\More.ltx:1).\n1 error, 0 warnings.\n");

    // A loose file, even in another letter case, takes the place of the archive's copy. This one
    // has no [Pie], so the duplicate goes away.
    game.write("\\gamedata\\config\\Misc\\MORE.ltx", "[cake]\r\n");  // loose, in another letter case
    EXPECT_EQ(game_check_text(check_game(game.path()), "\n"), "0 errors, 0 warnings.\n");

    // An archive that cannot be read stops the whole check instead of being skipped, and the
    // failure names it by its native path.
    game.write("\\gamedata.db1", "not an archive");
    check = check_game(game.path());
    EXPECT_FALSE(check.checked);
    EXPECT_EQ(check.failure, "The game's configuration could not be read: '" + native_path(game.path() + "\\gamedata.db1") +
                                 "' could not be read (it is not a game archive this program can read).");
}

TEST(game_check_test, a_game_without_its_root_configuration_cannot_be_checked)
{
    TempDirectory game;
    // A gamedata folder alone is not enough: without config\\system.ltx the game is not checked,
    // and a game path that does not exist is not checked either.
    game.make_directory("\\gamedata");
    const GameCheck check = check_game(game.path());
    EXPECT_FALSE(check.checked);
    EXPECT_EQ(game_check_text(check, "\n"),
              "The game's configuration could not be read: 'gamedata\\config\\system.ltx' was not found.\n");
    EXPECT_FALSE(check_game(game.file("\\missing")).checked);
}

TEST(game_check_test, cook_with_traders_leaves_no_error_and_a_duplicate_of_its_section_names_both_places)
{
    TempDirectory game;
    // The stock game comes first and the clean game goes over it. Items and the barman trader are
    // then replaced with the stock sources, so the cooked item lands among the full stock
    // sections.
    write_stock_game(game);
    write_clean_game(game);
    game.write("\\gamedata\\config\\misc\\items.ltx", stock_source("items.ltx"));
    game.write("\\gamedata\\config\\misc\\trade_barman.ltx", stock_source("trade_barman.ltx"));
    game.write("\\gamedata\\config\\localization.ltx",
               "[string_table]\r\nlanguage = eng\r\nfiles = st_items, string_table_enc_equipment\r\n");
    // Every model the stock items name, and the cooked item's.
    std::istringstream stock_items(stock_source("items.ltx"));
    // Each stock line starting with "visual = " names a model, and the text up to the carriage
    // return becomes its path under meshes. A line without '\r' gives npos - 9, which still takes
    // the rest of the line.
    for (std::string line; std::getline(stock_items, line);)
        if (line.rfind("visual = ", 0) == 0) game.write("\\gamedata\\meshes\\" + line.substr(9, line.find('\r') - 9), "model");
    game.write("\\gamedata\\meshes\\food\\pie.ogf", "model");
    // A 1024 x 2048 sheet replaces the clean game's 500 x 500 one.
    game.write("\\gamedata\\textures\\ui\\ui_icon_equipment.dds", dds_header(1024, 2048));
    ASSERT_TRUE(cook_item_into_game(game.path(), pie_item(), true).succeeded());

    GameCheck check = check_game(game.path());
    ASSERT_TRUE(check.checked) << check.failure;
    // Only errors must be zero; warnings are allowed, and the full text is printed if the count
    // differs.
    EXPECT_EQ(check.errors, 0u) << game_check_text(check, "\n");

    // The game reads "inv_name = Meat Pie" as the text id MeatPie: Cook gives that text too.
    FoodItem meat_pie = pie_item();
    meat_pie.name = "Meat Pie";
    ASSERT_TRUE(cook_item_into_game(game.path(), meat_pie, true).succeeded());
    check = check_game(game.path());
    EXPECT_EQ(check.errors, 0u) << game_check_text(check, "\n");
    EXPECT_EQ(game_check_text(check, "\n").find("MeatPie"), std::string::npos) << game_check_text(check, "\n");
    // Meat Pie is removed again, so the steps below see the game with only pie cooked.
    ASSERT_TRUE(remove_item_named(game.path(), "Meat Pie").succeeded());

    const std::string items = game.read("\\gamedata\\config\\misc\\items.ltx");
    const size_t header = items.find("[pie]:identity_immunities");
    ASSERT_NE(header, std::string::npos);
    const size_t header_line = 1 + static_cast<size_t>(std::count(items.begin(), items.begin() + header, '\n'));
    game.write("\\gamedata\\config\\system.ltx",
               game.read("\\gamedata\\config\\system.ltx") + "#include \"misc\\pie_again.ltx\"\r\n");
    // A second pie section, included last from system.ltx, must give exactly one error. It names
    // the new file and the line of the cooked section in items.ltx.
    game.write("\\gamedata\\config\\misc\\pie_again.ltx", "[pie]:identity_immunities\r\ninv_name = pie\r\n");
    check = check_game(game.path());
    EXPECT_EQ(check.errors, 1u);
    const std::string duplicate = "error: gamedata\\config\\misc\\pie_again.ltx:1: Duplicate section 'pie' found (first at "
                                  "gamedata\\config\\misc\\items.ltx:" + std::to_string(header_line) + ").";
    EXPECT_NE(game_check_text(check, "\n").find(duplicate + "\n"), std::string::npos) << game_check_text(check, "\n");
}
