// Where simmerlok-cli finds the game directory: --game, else SIMMERLOK_GAME, else the registered
// places of the editor and the installer (gamedata/game_discovery.h) in this system's registry or, on
// Linux, in a Wine prefix's registry files mapped through the prefix's dosdevices, then on Linux the
// game in the libraries of a native Steam.
#pragma once

#include "gamedata/game_directory.h"

#include <optional>
#include <string>
#include <vector>

// A game directory and how it was found: "--game", "SIMMERLOK_GAME", "registry" (this system's),
// "Wine prefix" (the game's own value read from a prefix), "GOG" or "Steam".
struct LocatedGame {
    std::string directory;
    std::string found_by;
};

// The folders a native Linux Steam keeps under the home directory home, most common first.
std::vector<std::string> linux_steam_folders(const std::string& home);

// The game directory to use, or nothing with message saying how to give one. option is the value of
// --game when it was given.
std::optional<LocatedGame> locate_game(const std::optional<std::string>& option, std::string& message);

// locate_game's directory alone.
std::optional<GameDirectory> find_game_directory(const std::optional<std::string>& option, std::string& message);
