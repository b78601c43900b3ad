// The game's files as the checker sees them: read a file by its path relative to the game directory
// ("\gamedata\config\system.ltx"), its letter case ignored as on the game's Windows file system, and
// whether it exists. A source is a pair of functions, so the checker does not care where the bytes
// come from.
#pragma once

#include <functional>
#include <string>

struct GameFiles {
    std::function<bool(const std::string& relative_path, std::string& bytes)> read;
    std::function<bool(const std::string& relative_path)> exists;
};

// The loose files under game_directory. A name that is not found as written is looked up again,
// folder by folder, without regard to letter case (a POSIX file system tells the cases apart).
GameFiles loose_game_files(const std::string& game_directory);
