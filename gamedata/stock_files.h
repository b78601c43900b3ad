// The editor's stock copies of the six configuration files it edits: writing the missing ones before
// Cook, restoring all of them, deleting all of them. Editor only: the bytes are embedded files of the
// running program.
#pragma once

#include "gamedata/game_directory.h"

#include <string>

struct StockFile {
    int id;                     // embedded file id
    const char* relative_path;  // where the game keeps the file
};

// Every operation walks the files in this order.
constexpr StockFile STOCK_FILES[] = {
    {128, TRADE_BARMAN_LTX},
    {138, TRADE_ECOLOG_LTX},
    {139, TRADE_FREEDOM_LTX},
    {137, TRADE_DOLG_LTX},
    {131, ITEMS_LTX},
    {134, STRING_TABLE_XML},
};

// The installer executable, which Export writes beside the package.
constexpr int INSTALLER_EMBEDDED_ID = 144;

// True when anything, a file or a directory, is at game_directory + relative_path. False for a path
// longer than MAX_GAME_PATH and for an empty or missing game directory, which no operation here
// touches (an empty one would put "\gamedata" at the root of the current drive).
bool game_file_exists(const std::string& game_directory, const std::string& relative_path);

// Writes the embedded file id to full_path, replacing whatever file is there, read-only included.
// False, with nothing changed, when the id is unknown or the file cannot be written.
bool write_embedded_file(int id, const std::string& full_path);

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
