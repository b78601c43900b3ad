// The sources of the embedded stock files, read straight from the folder the build embeds them from,
// so the tests see the bytes without going through the code under test.
#pragma once

#include "test_support.h"
#include "tests/support/game_archive_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string stock_source(const std::string& file_name)
{
#ifdef _WIN32
    const std::string folder = std::string("Z:") + SIMMERLOK_STOCK_DIR;  // Wine maps Z: to the root
#else
    const std::string folder = SIMMERLOK_STOCK_DIR;
#endif
    std::ifstream in(folder + "/" + file_name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read stock file " << file_name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The six configuration files: where the game keeps each, and the name of its stock source.
struct StockGameFile {
    const char* relative_path;
    const char* source;
};
inline const StockGameFile STOCK_GAME_FILES[] = {
    {"\\gamedata\\config\\misc\\trade_barman.ltx", "trade_barman.ltx"},
    {"\\gamedata\\config\\misc\\trade_ecolog.ltx", "trade_ecolog.ltx"},
    {"\\gamedata\\config\\misc\\trade_freedom.ltx", "trade_freedom.ltx"},
    {"\\gamedata\\config\\misc\\trade_dolg.ltx", "trade_dolg.ltx"},
    {"\\gamedata\\config\\misc\\items.ltx", "items.ltx"},
    {"\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml", "string_table_enc_equipment.xml"},
};

// A game whose six configuration files are the stock ones, as Install needs them unpacked.
inline void write_stock_game(const TempDirectory& game)
{
    for (const StockGameFile& file : STOCK_GAME_FILES) game.write(file.relative_path, stock_source(file.source));
}

// items.ltx as gamedata.db1 of an archived game holds it: the stock file with one more section, so
// that the newer archive's copy can be told from the older one's.
inline std::string newer_items_ltx()
{
    return stock_source("items.ltx") + "\r\n\r\n[newer_archive_marker]:identity_immunities\r\ncost = 1";
}

// The bytes the game reads for a configuration file of write_archived_game.
inline std::string archived_game_file(const StockGameFile& file)
{
    return std::string(file.source) == "items.ltx" ? newer_items_ltx() : stock_source(file.source);
}

// A game as installed from disc: no loose configuration file. gamedata.db0 holds the six stock files
// (items.ltx, the string table and the barman's file LZO1X-compressed, the others stored, with their
// folders) behind the worldwide edition's enciphered table; gamedata.db1 a newer items.ltx, stored,
// behind a table without cipher; fsgame.ltx beside them.
inline void write_archived_game(const TempDirectory& game)
{
    std::vector<ArchiveMember> members = {stored_member("config\\", ""), stored_member("config\\misc\\", "")};
    for (const StockGameFile& file : STOCK_GAME_FILES) {
        const std::string name = std::string(file.relative_path).substr(std::string("\\gamedata\\").size());
        const std::string source = file.source;
        const bool compressed = source == "items.ltx" || source == "trade_barman.ltx" || source.find(".xml") != std::string::npos;
        members.push_back(compressed ? compressed_member(name, stock_source(file.source)) : stored_member(name, stock_source(file.source)));
    }
    game.write("\\gamedata.db0", game_archive_bytes(members, TableCoding::worldwide));
    game.write("\\gamedata.db1", game_archive_bytes({stored_member("config\\misc\\items.ltx", newer_items_ltx())},
                                                   TableCoding::unenciphered));
    game.write("\\fsgame.ltx", "$game_data$ = false| true| $fs_root$| gamedata\\\r\n"
                               "$game_config$ = true| false| $game_data$| config\\\r\n");
}
