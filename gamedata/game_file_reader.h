// The game's files as the checker sees them: read a file by its path relative to the game directory
// ("\gamedata\config\system.ltx"), its letter case ignored as on the game's Windows file system, and
// whether it exists. A reader is a pair of functions, so the checker does not care where the bytes
// come from (a test or a fuzz target gives its own).
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

#include <functional>
#include <optional>
#include <string>

struct GameFileReader {
    std::function<bool(const std::string& relative_path, std::string& bytes)> read;
    std::function<bool(const std::string& relative_path)> exists;
};

// The files the game reads under game_directory: the loose file, else the newest archive that holds
// it (gamedata/game_files.h), each found in any letter case as the game finds it. failure, which must
// outlive the reader, receives the first archive that could not be read where it might hold a file.
GameFileReader game_file_reader(const GameDirectory& game_directory, std::optional<FileFailure>& failure);
