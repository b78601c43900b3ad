// The editor's stock copies of the six configuration files it edits: writing the missing ones before
// Cook, restoring all of them, deleting all of them. Editor only: the bytes are embedded files of the
// running program.
#pragma once

#include "gamedata/embedded_file_ids.h"
#include "gamedata/game_directory.h"

#include <string>

struct StockFile {
    int id;                     // embedded file id
    const char* relative_path;  // where the game keeps the file
};

// Every operation walks the files in this order.
constexpr StockFile STOCK_FILES[] = {
    {EMBEDDED_TRADE_BARMAN_LTX, TRADE_BARMAN_LTX},
    {EMBEDDED_TRADE_ECOLOG_LTX, TRADE_ECOLOG_LTX},
    {EMBEDDED_TRADE_FREEDOM_LTX, TRADE_FREEDOM_LTX},
    {EMBEDDED_TRADE_DOLG_LTX, TRADE_DOLG_LTX},
    {EMBEDDED_ITEMS_LTX, ITEMS_LTX},
    {EMBEDDED_STRING_TABLE_XML, STRING_TABLE_XML},
};

// write_embedded_file to game_directory + relative_path, when the game directory exists.
void write_stock_file(const std::string& game_directory, int id, const std::string& relative_path);

// Creates the missing configuration directories and writes each stock file that is missing; anything
// already at a file's path (an empty, foreign or read-only file, a directory) stays. Nothing happens
// when the game directory does not exist.
void ensure_stock_files(const std::string& game_directory);

// As ensure_stock_files, but writes all six over whatever files are there.
void reset_stock_files(const std::string& game_directory);

// Deletes the file at game_directory + relative_path, read-only or not. Silent.
void delete_game_file(const std::string& game_directory, const std::string& relative_path);

// Deletes the six files, each attempted whatever became of the others; the directories stay.
void delete_stock_files(const std::string& game_directory);
