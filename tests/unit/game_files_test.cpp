// The game's file view: which copy the game reads (loose, else the newest archive), its bytes, and
// what an archive that cannot be read keeps from being known.
#include "gamedata/game_files.h"
#include "gamedata/game_directory.h"

#include "stock_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A lookup flattened into two strings so each case compares with one EXPECT. bytes stays empty
// unless the file was found and read.
struct Located {
    std::string source;  // "loose", the archive's file name, "missing", or the failure's reason
    std::string bytes;
};

Located located(GameFiles& files, const std::string& relative_path)
{
    GameFileSource source;
    // A failure becomes its reason and the path it concerns, joined by a space. The
    // damaged-archive test tells a failure from an archive name by that space.
    if (std::optional<FileFailure> failure = locate_game_file(files, relative_path, source)) return {file_fault_reason(failure->error) + " " + failure->path, ""};
    if (source.kind == GameFileSource::missing) return {"missing", ""};
    std::string bytes;
    // Once located, a file must also read without failure.
    EXPECT_EQ(read_located_file(files, source, bytes), std::nullopt);
    // source.from names the archive that holds the file.
    return {source.kind == GameFileSource::loose ? "loose" : source.from->file_name, bytes};
}

}  // namespace

TEST(game_files_test, loose_files_beat_the_newest_archive_which_beats_older_ones)
{
    TempDirectory game;
    write_archived_game(game);
    game.write("\\gamedata\\config\\misc\\trade_dolg.ltx", "loose dolg");
    // A directory at a file's path is not taken as the file, so the archive copy of
    // trade_ecolog.ltx is used.
    game.make_directory("\\gamedata\\config\\misc\\trade_ecolog.ltx");  // a directory is no loose file
    GameFiles files = open_game_files(game.path());
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        SCOPED_TRACE(file.relative_path);
        const Located found = located(files, file.relative_path);
        const std::string source = file.source;
        if (source == "trade_dolg.ltx") {
            EXPECT_EQ(found.source, "loose");
            EXPECT_EQ(found.bytes, "loose dolg");
        } else {
            // items.ltx is expected from gamedata.db1, the later-named archive; every other stock
            // file comes from gamedata.db0.
            EXPECT_EQ(found.source, source == "items.ltx" ? "gamedata.db1" : "gamedata.db0");
            EXPECT_TRUE(found.bytes == archived_game_file(file));
        }
    }
    // The archives' names are matched as the game matches them on Windows.
    EXPECT_EQ(located(files, "\\GameData\\CONFIG\\misc\\Items.LTX").source, "gamedata.db1");
    EXPECT_EQ(located(files, "\\gamedata\\config\\misc\\nothing.ltx").source, "missing");
    EXPECT_EQ(located(files, "\\gamedata\\config\\misc").source, "missing");  // a folder of the table

    std::optional<std::string> bytes;
    // read_game_file locates and reads in one call. For an absent file it reports no failure and
    // resets bytes, set by the previous call, to nullopt.
    EXPECT_EQ(read_game_file(files, ITEMS_LTX, bytes), std::nullopt);
    EXPECT_TRUE(bytes == newer_items_ltx());
    EXPECT_EQ(read_game_file(files, "\\gamedata\\absent.xml", bytes), std::nullopt);
    EXPECT_EQ(bytes, std::nullopt);
}

TEST(game_files_test, archives_are_every_db_extension_in_byte_order_of_their_names)
{
    TempDirectory game;
    struct {
        const char* name;
        const char* bytes;
    } archives[] = {{"gamedata.dba", "dba"}, {"gamedata.db9", "db9"}, {"gamedata.DB2", "DB2"}, {"gamedata.dbb_old", "dbb_old"}};
    for (const auto& archive : archives)
        game.write(std::string("\\") + archive.name, game_archive_bytes({stored_member("x.txt", archive.bytes)}));
    game.write("\\gamedata.bak", "not an archive");
    game.write("\\readme.txt", "not an archive");
    game.write("\\levels.db0", game_archive_bytes({stored_member("x.txt", "levels")}));
    GameFiles files = open_game_files(game.path());
    std::vector<std::string> names;
    for (const MountedArchive& archive : files.archives) names.push_back(archive.file_name);
    EXPECT_EQ(names, (std::vector<std::string>{"gamedata.DB2", "gamedata.db9", "gamedata.dba", "gamedata.dbb_old", "levels.db0"}));
    // gamedata.dbb_old sorts last, so its x.txt wins.
    EXPECT_EQ(located(files, "\\gamedata\\x.txt").bytes, "dbb_old");
    EXPECT_EQ(located(files, "\\levels\\x.txt").bytes, "levels");  // each archive under its own name
}

TEST(game_files_test, an_unreadable_archive_is_named_where_it_might_hold_the_file)
{
    TempDirectory game;
    write_archived_game(game);
    // The first 20 bytes of a real archive, too short to be read.
    const std::string damaged = game.read("\\gamedata.db1").substr(0, 20);  // cut short
    // Each row spoils one archive of the same game. A lookup names the spoiled archive only where
    // that archive might hold the file; otherwise the archives that still read answer. A folder
    // named like an archive is skipped, so both lookups fall to gamedata.db0.
    struct {
        const char* name;
        const char* archive;
        std::string bytes;
        const char* items;   // what the lookup of items.ltx gives
        const char* barman;  // and of trade_barman.ltx, which only gamedata.db0 holds
    } rows[] = {
        {"newest archive damaged", "\\gamedata.db1", damaged, "it is damaged", "it is damaged"},
        {"oldest archive foreign", "\\gamedata.db0", "PK\x03\x04 a zip file", "gamedata.db1", "it is not a game archive this program can read"},
        {"a folder named like an archive", "\\gamedata.db1", "", "gamedata.db0", "gamedata.db0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDirectory copy;
        write_archived_game(copy);
        copy.write("\\gamedata\\config\\misc\\trade_dolg.ltx", "loose dolg");
        // Empty bytes select the folder row: the archive file is removed and a directory of the
        // same name takes its place.
        if (row.bytes.empty()) {
            std::filesystem::remove(copy.file(row.archive));
            copy.make_directory(row.archive);
        } else {
            copy.write(row.archive, row.bytes);
        }
        GameFiles files = open_game_files(copy.path());
        const std::string archive_path = native_path(copy.path() + row.archive);
        const std::string items = located(files, ITEMS_LTX).source;
        const std::string barman = located(files, TRADE_BARMAN_LTX).source;
        // A failure's source ends with the archive's full path, so that path is appended to the
        // expected reason.
        EXPECT_EQ(items, items.find(' ') == std::string::npos ? row.items : std::string(row.items) + " " + archive_path);
        EXPECT_EQ(barman, barman.find(' ') == std::string::npos ? row.barman : std::string(row.barman) + " " + archive_path);
        // The loose file wins in every row, whatever state the archives are in.
        EXPECT_EQ(located(files, TRADE_DOLG_LTX).source, "loose");
    }
}
