// The game's crash log: where fsgame.ltx puts it, its last fatal error, and the item of ours it names.
#include "check/crash_log.h"
#include "check/game_check.h"
#include "gamedata/item_record.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Three alias lines in fsgame.ltx form, ending in CRLF, where $logs$ goes through $app_data_root$
// to $fs_root$. With the game at C:\Game the logs folder comes out as C:\Game\_appdata_\logs. The
// first case expects this even though text follows a ';' after the last field, and the spaces
// around '|' vary from line to line.
const char* const FSGAME =
    "$fs_root$ = false | false | $fs_root$\r\n"
    "$app_data_root$ = false | false | $fs_root$| _appdata_\\\r\n"
    "$logs$ = true| false| $app_data_root$| logs\\ ; where the log goes\r\n";

// Builds a fatal error block as a log holds it: the header, a line holding only a space, four
// [error] lines with the arguments last, then a stack trace. The test at 76 shows that the space
// line and the stack trace are left out of the block that is read back.
std::string fatal_error(const std::string& arguments)
{
    return "FATAL ERROR\r\n \r\n"
           "[error]Expression    : <no expression>\r\n"
           "[error]Function      : CInifile::r_section\r\n"
           "[error]Description   : fatal error\r\n"
           "[error]Arguments     : " + arguments + "\r\n\r\nstack trace:\r\n\r\n0023:00C2A1C0 xrCore.dll\r\n";
}

// An installed record that can be matched three ways: its items.ltx block opens section [pie],
// that section's visual is food\pie_whole.ogf, and it owns one attachment, the icon sheet. The
// cases at 87 match a crash against each of these.
StoredRecord pie_record()
{
    StoredRecord stored;
    stored.relative_path = record_relative_path("pie");
    stored.record.name = "Pie";
    stored.record.id = "pie";
    stored.record.when = "2026-12-12 15:40:07";
    stored.record.how = HOW_INSTALLED;
    stored.record.items_ltx_block = "\r\n[pie]:identity_immunities\r\nvisual = food\\pie_whole.ogf\r\ninv_name = Pie\r\n";
    AttachmentRecord sheet;
    sheet.relative_path = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
    stored.record.attachments.push_back(sheet);
    return stored;
}

}  // namespace

TEST(crash_log_test, the_logs_folder_follows_the_aliases_of_fsgame)
{
    // Each row gives fsgame text and the folder logs_folder must resolve for the game at C:\Game.
    // Alias names match in any case ($LOGS$), and a root without a trailing backslash still gets
    // one before "logs". A path with no alias lies under the game directory. An undefined alias,
    // aliases that name each other, or a missing $logs$ give nullopt.
    const struct {
        const char* name;
        std::string fsgame;
        std::optional<std::string> folder;
    } cases[] = {
        {"under the game directory", FSGAME, "C:\\Game\\_appdata_\\logs"},
        {"an absolute data root", "$app_data_root$ = false| false| D:\\Saves\\STALKER-SHOC\\\n$logs$ = true| false| $app_data_root$| logs\\\n",
         "D:\\Saves\\STALKER-SHOC\\logs"},
        {"the data root without a trailing backslash", "$app_data_root$=false|false|D:\\Saves\n$LOGS$=true|false|$app_data_root$|logs\n",
         "D:\\Saves\\logs"},
        {"a root that is a path under the game", "$logs$ = true| false| my_logs\\\n", "C:\\Game\\my_logs"},
        {"an alias that is not defined", "$logs$ = true| false| $nowhere$| logs\\\n", std::nullopt},
        {"aliases that name each other", "$a$ = f|f|$b$|x\\\n$b$ = f|f|$a$|y\\\n$logs$ = t|f|$a$|logs\\\n", std::nullopt},
        {"no $logs$", "$app_data_root$ = false| false| $fs_root$| _appdata_\\\n", std::nullopt},
    };
    for (const auto& row : cases) {
        // Names the failing row in the output, since every row runs through the same EXPECT.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(logs_folder("C:\\Game", row.fsgame), row.folder);
    }
}

TEST(crash_log_test, the_last_fatal_error_block_is_taken_without_its_stack_trace)
{
    // Two complete blocks, the second one after more loading lines, so the result must come from
    // the later block.
    const std::string log = "* Log file has been created\r\n" + fatal_error("Can't open section 'first'") +
                            "* more loading\r\n" + fatal_error("Can't open section 'second'");
    // Expected lines lose their CRLF and the space-only line, and they stop at the Arguments line.
    EXPECT_EQ(last_fatal_error(log),
              (std::vector<std::string>{"FATAL ERROR", "[error]Expression    : <no expression>",
                                        "[error]Function      : CInifile::r_section", "[error]Description   : fatal error",
                                        "[error]Arguments     : Can't open section 'second'"}));
    // A log with no FATAL ERROR header gives an empty vector, not an error.
    EXPECT_TRUE(last_fatal_error("* Log file has been created\n* Loading objects...\n").empty());
}

TEST(crash_log_test, a_crash_naming_what_our_record_added_names_the_item)
{
    const std::vector<StoredRecord> records = {pie_record()};
    // Shared by every matching row: the stored install time is shown without its seconds, and the
    // item's name is 'Pie'.
    const std::string sentence_end = "', which 'Pie' added (installed 2026-12-12 15:40). Recovery > Remove Item... takes it out.";
    // A section matches in any case but is quoted as the log spells it. A model matches by its
    // full path under gamedata\meshes or by its visual name without ".ogf", even unquoted, and a
    // trailing '.' after the path is dropped. A texture matches by the attachment's path below
    // gamedata. A longer section name, a bare file-name tail, another model or an unquoted section
    // gives "".
    const struct {
        const char* name;
        std::string arguments;
        std::string sentence;
    } cases[] = {
        {"its section", "Can't open section 'pie'", "The crash names 'pie" + sentence_end},
        {"its section in capitals", "Can't open section 'PIE'", "The crash names 'PIE" + sentence_end},
        {"the model its section names, by full path",
         "Can't find model file 'C:\\Games\\S\\gamedata\\meshes\\food\\pie_whole.ogf'.",
         "The crash names 'C:\\Games\\S\\gamedata\\meshes\\food\\pie_whole.ogf" + sentence_end},
        {"the model as a visual names it", "Can't find model file 'food\\pie_whole'.",
         "The crash names 'food\\pie_whole" + sentence_end},
        {"a file it wrote", "cannot load texture 'textures\\ui\\ui_icon_equipment.dds'",
         "The crash names 'textures\\ui\\ui_icon_equipment.dds" + sentence_end},
        {"the model without quotes, by full path",
         "Can't find model file C:\\Games\\S\\gamedata\\meshes\\food\\pie_whole.ogf.",
         "The crash names 'C:\\Games\\S\\gamedata\\meshes\\food\\pie_whole.ogf" + sentence_end},
        {"the model without quotes as a visual names it", "Can't find model file food\\pie_whole",
         "The crash names 'food\\pie_whole" + sentence_end},
        {"another model without quotes", "Can't find model file food\\cake.ogf", ""},
        {"another section", "Can't open section 'pies'", ""},
        {"part of a file name", "Can't find model file 'whole.ogf'.", ""},
        {"nothing quoted", "Can't open section pie", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The block holds only the header and an Arguments line, so the Arguments line alone must
        // be enough for a match.
        EXPECT_EQ(crash_names_our_item({"FATAL ERROR", "[error]Arguments     : " + row.arguments}, records), row.sentence);
    }
}

TEST(crash_log_test, the_report_shows_the_newest_log_and_a_crash_alone_is_no_error)
{
    TempDirectory game;
    game.write("\\gamedata\\config\\system.ltx", "[pie]\r\ninv_name = pie\r\n");
    game.write("\\fsgame.ltx", FSGAME);
    // The record file makes the pie item ours, so a crash that names 'pie' can be traced to it.
    game.write(pie_record().relative_path, item_record_text(pie_record().record));
    game.write("\\_appdata_\\logs\\xray_old.log", fatal_error("Can't open section 'bread'"));
    game.write("\\_appdata_\\logs\\xray_root.log", fatal_error("Can't open section 'pie'"));
    game.write("\\_appdata_\\logs\\other.log", fatal_error("Can't open section 'other'"));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(game.file("\\_appdata_\\logs\\xray_old.log"), now - std::chrono::hours(2));
    std::filesystem::last_write_time(game.file("\\_appdata_\\logs\\other.log"), now);
    // other.log is the newest file, yet the report takes xray_root.log, which is newer than
    // xray_old.log. The file's name therefore decides which logs are considered before the time
    // does.
    std::filesystem::last_write_time(game.file("\\_appdata_\\logs\\xray_root.log"), now - std::chrono::hours(1));

    GameCheck check = check_game(game.path());
    // Streams the check's failure text, so a setup problem shows why check_game did not run.
    ASSERT_TRUE(check.checked) << check.failure;
    // The log path is shown relative to the game directory. The closing count shows that the crash
    // adds no error and no warning.
    EXPECT_EQ(game_check_text(check, "\n"),
              "The game's last crash (_appdata_\\logs\\xray_root.log):\n"
              "FATAL ERROR\n"
              "[error]Expression    : <no expression>\n"
              "[error]Function      : CInifile::r_section\n"
              "[error]Description   : fatal error\n"
              "[error]Arguments     : Can't open section 'pie'\n"
              "The crash names 'pie', which 'Pie' added (installed 2026-12-12 15:40). Recovery > Remove Item... takes it out.\n"
              "0 errors, 0 warnings.\n");

    // With xray_old.log made as new as other.log, it becomes the chosen log. 'bread' is not in our
    // record, so our_item is empty.
    std::filesystem::last_write_time(game.file("\\_appdata_\\logs\\xray_old.log"), now);
    check = check_game(game.path());
    ASSERT_TRUE(check.crash);
    EXPECT_EQ(check.crash->block.back(), "[error]Arguments     : Can't open section 'bread'");
    EXPECT_EQ(check.crash->our_item, "");
}

TEST(crash_log_test, fsgame_and_the_logs_are_found_in_any_letter_case)
{
    TempDirectory game;
    game.write("\\FSGame.LTX", FSGAME);
    game.write("\\_AppData_\\Logs\\XRay_Root.LOG", fatal_error("Can't open section 'bread'"));
    // The names differ in case from fsgame.ltx and the default log folder, yet both are found. An
    // empty record list still gives a report.
    const std::optional<CrashReport> report = read_crash_report(game.path(), {});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->block.back(), "[error]Arguments     : Can't open section 'bread'");
}
