#include "gamedata/stock_files.h"
#include "gamedata/stand_in_guard.h"

#include "stock_source.h"
#include "test_support.h"

namespace {
struct Stock {
    const char* relative_path;
    const char* source;
};
}  // namespace

static const Stock STOCK[] = {
    {"\\gamedata\\config\\misc\\trade_barman.ltx", "trade_barman.ltx"},
    {"\\gamedata\\config\\misc\\trade_ecolog.ltx", "trade_ecolog.ltx"},
    {"\\gamedata\\config\\misc\\trade_freedom.ltx", "trade_freedom.ltx"},
    {"\\gamedata\\config\\misc\\trade_dolg.ltx", "trade_dolg.ltx"},
    {"\\gamedata\\config\\misc\\items.ltx", "items.ltx"},
    {"\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml", "string_table_enc_equipment.xml"},
};
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const DOLG = "\\gamedata\\config\\misc\\trade_dolg.ltx";

TEST(stock_files_test, ensure_on_an_empty_game_directory_writes_the_whole_tree)
{
    TempDirectory dir;
    ensure_stock_files(dir.path());
    EXPECT_EQ(dir.listing(""), "gamedata ");
    EXPECT_EQ(dir.listing("\\gamedata"), "config ");
    EXPECT_EQ(dir.listing("\\gamedata\\config"), "misc text ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"),
              "items.ltx trade_barman.ltx trade_dolg.ltx trade_ecolog.ltx trade_freedom.ltx ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text"), "eng ");
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text\\eng"), "string_table_enc_equipment.xml ");
    for (const Stock& file : STOCK) {
        SCOPED_TRACE(file.source);
        EXPECT_EQ(dir.read(file.relative_path), stock_source(file.source));
    }
}

TEST(stock_files_test, ensure_keeps_whatever_already_exists)
{
    TempDirectory dir;
    dir.write(ITEMS, "");
    dir.make_directory(DOLG);
    dir.write(STOCK[0].relative_path, "foreign");
    dir.set_read_only(STOCK[0].relative_path, true);
    ensure_stock_files(dir.path());
    EXPECT_EQ(dir.read(ITEMS), "");
    EXPECT_EQ(dir.listing(DOLG), "");  // still an empty directory
    EXPECT_EQ(dir.read(STOCK[0].relative_path), "foreign");
    EXPECT_EQ(dir.read(STOCK[1].relative_path), stock_source(STOCK[1].source));
    EXPECT_TRUE(game_file_exists(dir.path(), DOLG));
    EXPECT_TRUE(game_file_exists(dir.path(), "\\gamedata\\config\\text\\eng"));
    EXPECT_FALSE(game_file_exists(dir.path(), "\\gamedata\\meshes"));
}

TEST(stock_files_test, reset_restores_all_six_over_read_only_and_changed_files)
{
    TempDirectory dir;
    for (const Stock& file : STOCK) dir.write(file.relative_path, "changed by an earlier Cook");
    dir.set_read_only(ITEMS, true);
    reset_stock_files(dir.path());
    for (const Stock& file : STOCK) {
        SCOPED_TRACE(file.source);
        EXPECT_EQ(dir.read(file.relative_path), stock_source(file.source));
    }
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
    dir.set_read_only(ITEMS, true);
    dir.write(STOCK[5].relative_path, "table");
    dir.write("\\gamedata\\config\\misc\\other.ltx", "other");
    dir.make_directory(DOLG);
    delete_stock_files(dir.path());
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"), "other.ltx trade_dolg.ltx ");  // a directory is not deleted
    EXPECT_EQ(dir.listing("\\gamedata\\config\\text\\eng"), "");

    delete_stock_files(dir.path());  // nothing left to delete: nothing happens
    EXPECT_EQ(dir.listing("\\gamedata\\config\\misc"), "other.ltx trade_dolg.ltx ");
}

TEST(stock_files_test, nothing_is_written_outside_an_existing_game_directory)
{
    TempDirectory dir;
    const std::string missing = dir.path() + "/missing";
    ensure_stock_files(missing);
    reset_stock_files(missing);
    delete_stock_files(missing);
    EXPECT_EQ(dir.listing(""), "");
    EXPECT_FALSE(game_file_exists("", "\\gamedata"));
}

TEST(stock_files_test, default_build_knows_it_carries_stand_ins_and_refuses_them_in_a_real_game)
{
    EXPECT_EQ(embeds_stand_in_stock_files(), std::string(SIMMERLOK_STOCK_DIR).find("editor/stock") != std::string::npos);
    EXPECT_TRUE(stand_in_refused(true, true));
    EXPECT_FALSE(stand_in_refused(true, false));  // a demo directory
    EXPECT_FALSE(stand_in_refused(false, true));  // a build with the player's own files
    EXPECT_EQ(stand_in_refusal_reason("C:\\Game\\gamedata\\config\\misc\\items.ltx"),
              "'C:\\Game\\gamedata\\config\\misc\\items.ltx' would be written from this program's stand-in copy, "
              "which must never go into a real game. Please unpack the game's own configuration files first (or "
              "build Simmerlok with them, as its README says). Nothing was changed.");
}
