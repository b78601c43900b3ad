// The sources of the embedded stock files, read straight from the folder the build embeds them from,
// so the tests see the bytes without going through the code under test.
#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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
