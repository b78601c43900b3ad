#include "commands/cook_command.h"
#include "commands/recovery_commands.h"
#include "gamedata/stock_files.h"
#include "gamedata/stand_in_guard.h"

#include "stock_source.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>

// Game-relative paths use a leading backslash, the form that TempDirectory's write, read and
// listing take throughout these tests.
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const DOLG = "\\gamedata\\config\\misc\\trade_dolg.ltx";
// Of the six relative paths, the string table's is the longest, which the path-length test below
// relies on.
static const char* const STRING_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";

// Cook first writes each stock file that is missing; the embedded copies are these bytes.
TEST(stock_files_test, cook_on_an_empty_game_directory_writes_the_whole_tree)
{
    TempDirectory dir;
    // The directory is empty, so every stock file is missing and Cook writes each one before
    // adding Pie.
    ASSERT_TRUE(cook_item_into_game(dir.path(), pie_item(), false).succeeded());
    // listing gives each entry's name followed by one space, in the order shown, with folders and
    // files alike.
    EXPECT_EQ(dir.listing("\\gamedata\\config"), "misc text ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"),
              "items.ltx trade_barman.ltx trade_dolg.ltx trade_ecolog.ltx trade_freedom.ltx ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text"), "eng ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text\\eng"), "string_table_enc_equipment.xml ");
    // items.ltx must begin with the stock bytes and hold Pie after them. The string table is left
    // to the check after the loop, because adding an entry rewrites its ending.
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        SCOPED_TRACE(file.source);
        const std::string stock = stock_source(file.source);
        if (std::string(file.relative_path) == ITEMS) {
            const std::string items = dir.read(ITEMS);
            EXPECT_EQ(items.substr(0, stock.size()), stock);
            // The search starts at stock.size(), so only the appended part can match.
            EXPECT_NE(items.find("\r\n[pie]:identity_immunities\r\n", stock.size()), std::string::npos);
        } else if (std::string(file.relative_path) != STRING_TABLE) {
            EXPECT_EQ(dir.read(file.relative_path), stock);
        }
    }
    // Index 5 of STOCK_GAME_FILES is the English string table.
    EXPECT_NE(dir.read(STOCK_GAME_FILES[5].relative_path).find("<string id=\"enc_equipment_food_pie\">"), std::string::npos);
}

TEST(stock_files_test, cook_keeps_whatever_already_exists)
{
    TempDirectory dir;
    // items.ltx is present but empty. The Cook keeps it and appends, so its first bytes are the
    // cook's own addition rather than stock text.
    dir.write(ITEMS, "");
    // A directory stands where trade_dolg.ltx would go.
    dir.make_directory(DOLG);
    dir.write(STOCK_GAME_FILES[0].relative_path, "foreign");
    // trade_barman.ltx holds foreign bytes and is read-only, so Cook must keep it as it is.
    dir.set_read_only(STOCK_GAME_FILES[0].relative_path, true);
    ASSERT_TRUE(cook_item_into_game(dir.path(), pie_item(), false).succeeded());
    EXPECT_EQ(dir.read(ITEMS).substr(0, 32), "\r\n\r\n;;;;;;;;;;;;;;;;;;;;;;;;;;;;");
    EXPECT_EQ(dir.listing(DOLG), "");  // still an empty directory
    EXPECT_EQ(dir.read(STOCK_GAME_FILES[0].relative_path), "foreign");
    // trade_ecolog.ltx was missing, so it alone among these is written from the stock copy.
    EXPECT_EQ(dir.read(STOCK_GAME_FILES[1].relative_path), stock_source(STOCK_GAME_FILES[1].source));
    // holds counts a directory as present, which is why Cook did not try to write at DOLG.
    EXPECT_TRUE(GameDirectory(dir.path()).holds(DOLG));  // a directory counts as there
    EXPECT_TRUE(GameDirectory(dir.path()).holds("\\gamedata\\config\\text\\eng"));
    EXPECT_FALSE(GameDirectory(dir.path()).holds("\\gamedata\\meshes"));
}

TEST(stock_files_test, reset_restores_all_six_over_read_only_and_changed_files)
{
    TempDirectory dir;
    // All six files are changed, and items.ltx is also read-only, so Reset has to replace a file
    // it cannot simply open for writing.
    for (const StockGameFile& file : STOCK_GAME_FILES) dir.write(file.relative_path, "changed by an earlier Cook");
    dir.set_read_only(ITEMS, true);
    reset_stock_files(dir.path());
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        SCOPED_TRACE(file.source);
        EXPECT_EQ(dir.read(file.relative_path), stock_source(file.source));
    }
    // The exact listing also shows that no temporary file was left beside the restored ones.
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"),  // no temporary left behind
              "items.ltx trade_barman.ltx trade_dolg.ltx trade_ecolog.ltx trade_freedom.ltx ");
    // Writable again: a second reset after a change replaces it once more.
    dir.write(ITEMS, "changed again");
    reset_stock_files(dir.path());
    EXPECT_EQ(dir.read(ITEMS), stock_source("items.ltx"));
}

TEST(stock_files_test, delete_removes_the_six_files_and_keeps_the_directories)
{
    TempDirectory dir;
    dir.write(ITEMS, "items");
    // A read-only file is still deleted.
    dir.set_read_only(ITEMS, true);
    dir.write(STOCK_GAME_FILES[5].relative_path, "table");
    dir.write("\\gamedata\\config\\misc\\other.ltx", "other");
    dir.make_directory(DOLG);
    delete_stock_files(dir.path());
    // other.ltx is not one of the six, and DOLG is a directory, so both stay.
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"), "other.ltx trade_dolg.ltx ");  // a directory is not deleted
    // The eng folder is emptied but kept.
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text\\eng"), "");

    // A second Delete finds nothing to remove and leaves the listing unchanged.
    delete_stock_files(dir.path());  // nothing left to delete: nothing happens
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"), "other.ltx trade_dolg.ltx ");
}

TEST(stock_files_test, nothing_is_written_outside_an_existing_game_directory)
{
    TempDirectory dir;
    const std::string missing = dir.path() + "/missing";
    // A missing subdirectory and an empty path each give INSTALL_DIRECTORY_MISSING, and neither
    // creates anything inside dir.
    for (const CommandOutcome& outcome : {reset_stock_files(missing), delete_stock_files(missing), reset_stock_files("")})
        EXPECT_EQ(outcome.message, INSTALL_DIRECTORY_MISSING);  // said, not passed over in silence
    EXPECT_EQ(dir.listing(""), "");
    // An empty game path holds nothing, not even gamedata.
    EXPECT_FALSE(GameDirectory("").holds("\\gamedata"));
}

TEST(stock_files_test, default_build_knows_it_carries_stand_ins_and_refuses_them_in_a_real_game)
{
    EXPECT_EQ(embeds_stand_in_stock_files(), std::string(SIMMERLOK_STOCK_DIR).find("editor/stock") != std::string::npos);
    // Only when both conditions hold is the write refused.
    EXPECT_TRUE(stand_in_refused(true, true));
    EXPECT_FALSE(stand_in_refused(true, false));  // a demo directory
    EXPECT_FALSE(stand_in_refused(false, true));  // a build with the player's own files
    // The reason names the full path that would have been written and states that nothing changed.
    EXPECT_EQ(stand_in_refusal_reason("C:\\Game\\gamedata\\config\\misc\\items.ltx"),
              "'C:\\Game\\gamedata\\config\\misc\\items.ltx' would be written from this program's stand-in copy, "
              "which must never go into a real game. Please unpack the game's own configuration files first (or "
              "build Simmerlok with them, as its README says). Nothing was changed.");
}

// RECORD is an item record, which Reset and Delete remove. KEPT_BYTES sits in the same folder and
// must survive both.
static const char* const RECORD = "\\gamedata\\simmerlok\\items\\a-ca978112ca1b.ltx";
static const char* const KEPT_BYTES = "\\gamedata\\simmerlok\\items\\a-ca978112ca1b.previous1";

TEST(stock_files_test, reset_puts_back_the_games_own_files_and_takes_the_records_away)
{
    TempDirectory dir;
    for (const StockGameFile& file : STOCK_GAME_FILES) dir.write(file.relative_path, "changed by an earlier Cook");
    // Kept originals exist for items.ltx and the string table only, so those two come from the
    // player's copies and the other four from the embedded stock.
    dir.write("\\gamedata\\simmerlok\\originals\\items.ltx", "the player's items");
    dir.write("\\gamedata\\simmerlok\\originals\\string_table_enc_equipment.xml", "the player's table");
    dir.write(RECORD, "record");
    dir.write(KEPT_BYTES, "the player's icon sheet");
    EXPECT_TRUE(reset_stock_files(dir.path()).succeeded());
    EXPECT_EQ(dir.read(ITEMS), "the player's items");
    EXPECT_EQ(dir.read(STOCK_GAME_FILES[5].relative_path), "the player's table");
    EXPECT_EQ(dir.read(DOLG), stock_source("trade_dolg.ltx"));  // nothing kept: the embedded copy
    // Only the .previous1 file is left in the items folder: the record is gone.
    EXPECT_EQ(dir.listing("\\gamedata\\simmerlok\\items"), "a-ca978112ca1b.previous1 ");
    // The kept originals are read from, not consumed.
    EXPECT_EQ(dir.listing("\\gamedata\\simmerlok\\originals"), "items.ltx string_table_enc_equipment.xml ");
}

TEST(stock_files_test, delete_takes_the_records_away_and_keeps_what_the_store_kept)
{
    TempDirectory dir;
    dir.write(ITEMS, "items");
    dir.write("\\gamedata\\simmerlok\\originals\\items.ltx", "the player's items");
    dir.write(RECORD, "record");
    dir.write(KEPT_BYTES, "the player's icon sheet");
    EXPECT_TRUE(delete_stock_files(dir.path()).succeeded());
    // items.ltx goes even though an original of it is kept; the original itself stays.
    EXPECT_FALSE(dir.exists(ITEMS));
    EXPECT_EQ(dir.listing("\\gamedata\\simmerlok\\items"), "a-ca978112ca1b.previous1 ");
    EXPECT_EQ(dir.read("\\gamedata\\simmerlok\\originals\\items.ltx"), "the player's items");
}

// A file that resists keeps neither the other files nor the box from being done; the records stay
// until every file is done, and the next Reset or Delete finishes the job.
TEST(stock_files_test, reset_does_every_file_it_can_and_names_the_others)
{
    TempDirectory dir;
    for (const StockGameFile& file : STOCK_GAME_FILES) dir.write(file.relative_path, "changed by an earlier Cook");
    dir.write(RECORD, "record");
    // The file is removed first so that a directory can be created at its path. A nonempty
    // directory then blocks the reset's write.
    std::remove(dir.file(DOLG).c_str());
    dir.write(std::string(DOLG) + "\\inside.txt", "a directory is where the trade file goes");

    // The message has a header line, one line per failed path with its reason, and a closing line
    // telling the user to reset again.
    EXPECT_EQ(reset_stock_files(dir.path()).message,
              "Some game item files were not reset:\n'" + dir.file(DOLG) +
                  "' could not be written (a directory is in its place).\n"
                  "The other files were reset. Reset again once these can be written.");
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        if (std::string(file.relative_path) != DOLG) {
            EXPECT_EQ(dir.read(file.relative_path), stock_source(file.source));
        }
    }
    EXPECT_EQ(dir.read(std::string(DOLG) + "\\inside.txt"), "a directory is where the trade file goes");
    // The record stays because one file failed.
    EXPECT_EQ(dir.read(RECORD), "record");

    // With the blocking directory gone, a second Reset restores trade_dolg.ltx and only then
    // removes the record.
    std::filesystem::remove_all(dir.file(DOLG));
    EXPECT_TRUE(reset_stock_files(dir.path()).succeeded());
    EXPECT_EQ(dir.read(DOLG), stock_source("trade_dolg.ltx"));
    EXPECT_FALSE(dir.exists(RECORD));
}

// The program carries the English table only: another language's table with no copy anywhere is
// named, never said to be reset.
TEST(stock_files_test, reset_names_a_string_table_of_another_language_it_has_no_copy_of)
{
    TempDirectory dir;
    for (const StockGameFile& file : STOCK_GAME_FILES) dir.write(file.relative_path, "changed");
    // localization.ltx selects rus, so Reset also targets the rus string table. That table has no
    // kept original, no archive copy, and no embedded copy.
    dir.write("\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = rus\r\n");
    const std::string russian = "\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml";
    dir.write(russian, "changed");

    const CommandOutcome outcome = reset_stock_files(dir.path());
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.message, "Some game item files were not reset:\n'" + dir.file(russian) +
                                   "' could not be written: neither this game nor its archives keep a copy, and this "
                                   "program carries only the English string table.\n"
                                   "The other files were reset. Reset again once these can be written.");
    // The Russian table is left as it was rather than being overwritten with the English one.
    EXPECT_EQ(dir.read(russian), "changed");
    // The other files are still reset despite the failure.
    EXPECT_EQ(dir.read(ITEMS), stock_source("items.ltx"));
}

// The string table has the longest path of the six: a game directory where only it is too long.
TEST(stock_files_test, delete_does_every_file_it_can_and_names_the_others)
{
    TempDirectory root;
    // The g-run is sized so that root, a backslash, the run and the string table's 56-character
    // relative path add up to 260 characters. For example, a 30-character root gives 173 g's, and
    // 30+1+173+56=260, one over the limit, while every other file's shorter path fits.
    const std::string game_sub = "\\" + std::string(259 - root.path().size() - std::string(STOCK_GAME_FILES[5].relative_path).size(), 'g');
    for (const StockGameFile& file : STOCK_GAME_FILES)
        if (std::string(file.relative_path) != STRING_TABLE) root.write(game_sub + file.relative_path, "cooked");
    root.write(game_sub + RECORD, "record");
    const std::string game = root.file(game_sub);

    EXPECT_EQ(delete_stock_files(game).message,
              "Some local content was not deleted:\n'" + root.file(game_sub + STOCK_GAME_FILES[5].relative_path) +
                  "' could not be deleted (its path is longer than 259 characters).\n"
                  "The other files were deleted. Delete again once these can be deleted.");
    // Every file whose path fits is deleted, and the record stays because one path failed.
    EXPECT_EQ(root.listing(game_sub + "\\gamedata\\config\\misc"), "");
    EXPECT_EQ(root.read(game_sub + RECORD), "record");
}

// The native test build embeds the project's stand-ins, as the default build does.
TEST(stock_files_test, stand_ins_never_go_into_a_game_with_fsgame_ltx)
{
    TempDirectory dir;
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        // Every file holds the player's bytes, and every file except items.ltx also has a kept
        // original.
        dir.write(file.relative_path, "the player's own");
        if (std::string(file.relative_path) != ITEMS)
            dir.write(std::string("\\gamedata\\simmerlok\\originals\\") + file.source, "kept");
    }
    auto blocked = [&](bool all_files) {
        GameFiles view = open_game_files(dir.path());
        std::optional<FileFailure> failure;
        std::optional<std::string> path = stand_in_blocked_path(view, "eng", all_files, failure);
        EXPECT_FALSE(failure.has_value());
        return path;
    };
    EXPECT_FALSE(blocked(true));  // a demo directory: no fsgame.ltx

    dir.write("\\fsgame.ltx", "$game_root$ = false| false| $fs_root$|\r\n");
    // The snapshot shows that the refused Reset writes nothing at all.
    const auto before = dir.tree();
    // Reset: items.ltx has no kept original.
    EXPECT_EQ(blocked(true), dir.file(ITEMS));
    EXPECT_EQ(reset_stock_files(dir.path()).message, "The game items were not reset: " + stand_in_refusal_reason(dir.file(ITEMS)));
    EXPECT_EQ(dir.tree(), before);
    // Cook: every file is there, so nothing would be restored.
    EXPECT_FALSE(blocked(false));
    std::remove(dir.file(DOLG).c_str());
    EXPECT_EQ(blocked(false), dir.file(DOLG));

    dir.write("\\gamedata\\simmerlok\\originals\\items.ltx", "kept items");
    dir.write(DOLG, "dolg");
    EXPECT_TRUE(reset_stock_files(dir.path()).succeeded());  // every file from its kept original
    EXPECT_EQ(dir.read(ITEMS), "kept items");
    EXPECT_EQ(dir.read(DOLG), "kept");
}
