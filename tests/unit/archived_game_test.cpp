// Cook, Install, Remove and Reset on a game whose configuration files are only in its archives, as a
// game is installed: each takes the game's bytes from the archives, writes a changed file loose, and
// keeps the archive's bytes as the game's own copy; an archive that cannot be read stops it with
// nothing changed.
#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "commands/recovery_commands.h"
#include "commands/remove_command.h"
#include "gamedata/game_directory.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const ORIGINALS = "\\gamedata\\simmerlok\\originals\\";

// A game with each configuration file loose, holding what the archived game's archives hold.
void write_unpacked_twin(const TempDirectory& game)
{
    for (const StockGameFile& file : STOCK_GAME_FILES) game.write(file.relative_path, archived_game_file(file));
    game.write("\\fsgame.ltx", "$game_data$ = false| true| $fs_root$| gamedata\\\r\n");
}

CommandOutcome install_pie(const std::string& game_directory)
{
    return install_package_into_game(game_directory, build_package(pie_item(), "me", "example.org", "bob", {}));
}

}  // namespace

TEST(archived_game_test, install_and_cook_write_loose_copies_of_the_archives_files_and_keep_their_bytes)
{
    struct {
        const char* name;
        CommandOutcome (*run)(const std::string&);
    } commands[] = {
        {"install", install_pie},
        {"cook with traders", [](const std::string& game) { return cook_item_into_game(game, pie_item(), true); }},
        {"cook without traders", [](const std::string& game) { return cook_item_into_game(game, pie_item(), false); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        TempDirectory game, twin;
        write_archived_game(game);
        write_unpacked_twin(twin);
        const auto archives_before = std::make_pair(game.read("\\gamedata.db0"), game.read("\\gamedata.db1"));
        const CommandOutcome outcome = command.run(game.path());
        ASSERT_TRUE(outcome.succeeded()) << outcome.message;
        ASSERT_TRUE(command.run(twin.path()).succeeded());
        for (const StockGameFile& file : STOCK_GAME_FILES) {
            SCOPED_TRACE(file.relative_path);
            // Changed files are loose with the same bytes as on the unpacked game; the others stay
            // only in the archives, and the store keeps the archive's bytes of each changed one.
            ASSERT_EQ(game.exists(file.relative_path), twin.read(file.relative_path) != archived_game_file(file));
            if (!game.exists(file.relative_path)) continue;
            EXPECT_TRUE(game.read(file.relative_path) == twin.read(file.relative_path));
            EXPECT_TRUE(game.read(std::string(ORIGINALS) + file.source) == archived_game_file(file));
        }
        EXPECT_TRUE(std::make_pair(game.read("\\gamedata.db0"), game.read("\\gamedata.db1")) == archives_before);

        // Remove takes the item out: the loose files then hold the archives' bytes, and stay.
        const CommandOutcome removed = remove_item_named(game.path(), pie_item().name);
        ASSERT_TRUE(removed.succeeded()) << removed.message;
        for (const StockGameFile& file : STOCK_GAME_FILES)
            if (game.exists(file.relative_path)) {
                EXPECT_TRUE(game.read(file.relative_path) == archived_game_file(file)) << file.relative_path;
            }
    }
}

TEST(archived_game_test, reset_writes_the_kept_original_else_the_archives_copy)
{
    TempDirectory game;
    write_archived_game(game);
    for (const StockGameFile& file : STOCK_GAME_FILES) game.write(file.relative_path, "a modder's file");
    game.write(std::string(ORIGINALS) + "trade_dolg.ltx", "kept dolg");
    const CommandOutcome outcome = reset_stock_files(game.path());
    ASSERT_TRUE(outcome.succeeded()) << outcome.message;
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        const bool kept = std::string(file.source) == "trade_dolg.ltx";
        EXPECT_TRUE(game.read(file.relative_path) == (kept ? "kept dolg" : archived_game_file(file))) << file.relative_path;
    }
}

TEST(archived_game_test, an_archive_that_cannot_be_read_stops_each_command_with_nothing_changed)
{
    TempDirectory game;
    write_archived_game(game);
    game.write("\\gamedata.db1", game.read("\\gamedata.db1").substr(0, 40));  // cut short
    const std::string archive = game.file("\\gamedata.db1");
    const std::string line = "'" + archive + "' could not be read (it is damaged).";
    const auto before = game.tree();
    struct {
        const char* name;
        CommandOutcome outcome;
        std::string message;
    } rows[] = {
        {"cook", cook_item_into_game(game.path(), pie_item(), true), "The item was not cooked: " + line + " Nothing was changed."},
        {"install", install_pie(game.path()), "The item was not installed: " + line + " Nothing was changed."},
        // The archive might hold localization.ltx: which string table Reset would write is not known.
        {"reset", reset_stock_files(game.path()), "The game items were not reset: " + line + " Nothing was changed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.outcome.succeeded());
        EXPECT_EQ(row.outcome.message, row.message);
    }
    expect_same_tree(game.tree(), before);

    // A loose file needs no archive: with all six and localization.ltx loose, the damaged archive is
    // never read.
    for (const StockGameFile& file : STOCK_GAME_FILES) game.write(file.relative_path, stock_source(file.source));
    game.write("\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = eng\r\n");
    EXPECT_TRUE(install_pie(game.path()).succeeded());
}

// A game as installed has no \gamedata folder: a refusal leaves none behind, nor the lock inside it.
TEST(archived_game_test, refusals_leave_a_game_without_gamedata_as_it_was)
{
    TempDirectory game;
    write_archived_game(game);
    TempDirectory russian;
    write_archived_game(russian);
    russian.write("\\gamedata.db2", game_archive_bytes({stored_member("config\\localization.ltx",
                                                                     "[string_table]\r\nlanguage = rus\r\n")},
                                                       TableCoding::unenciphered));
    FoodItem bread = pie_item();
    bread.name = "Bread";  // a section of the archives' items.ltx
    const struct {
        const char* name;
        const TempDirectory& game;
        std::function<CommandOutcome(const std::string&)> run;
        std::string message;
    } rows[] = {
        {"cook of a name the game defines", game, [&](const std::string& dir) { return cook_item_into_game(dir, bread, true); },
         "The name of the Item you are trying to create already exists."},
        {"install of a name the game defines", game,
         [&](const std::string& dir) { return install_package_into_game(dir, build_package(bread, "me", "", "bob", {})); },
         "The name of the Item you are trying to install already exists."},
        {"cook into a language without its string table", russian,
         [](const std::string& dir) { return cook_item_into_game(dir, pie_item(), true); },
         "The item was not cooked: the game's string table '" +
             russian.file("\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml") +
             "' is missing, and this program carries only the English one. Nothing was changed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = row.game.tree();
        const CommandOutcome outcome = row.run(row.game.path());
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.message, row.message);
        expect_same_tree(row.game.tree(), before);
        EXPECT_FALSE(row.game.exists("\\gamedata"));
    }
}
