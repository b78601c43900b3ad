// Where simmerlok-cli finds the game directory: --game, else SIMMERLOK_GAME, else the game's registry
// value (Windows) or, on Linux, that value in a Wine prefix's system.reg mapped through the prefix's
// dosdevices.
#pragma once

#include <optional>
#include <string>

// The game's InstallPath as a Wine prefix's system.reg stores it (the 64-bit key, else the one a
// 32-bit installer writes under Wow6432Node), unescaped; empty when neither is there.
std::string wine_registry_install_path(const std::string& system_reg);

// A Windows drive path of the prefix as a path of this system: C:\Games\Stalker becomes
// <prefix>/dosdevices/c:/Games/Stalker, which the drive's link resolves. Empty for anything else.
std::string wine_unix_path(const std::string& prefix, const std::string& windows_path);

// The game directory to use, or nothing with message saying how to give one. option is the value of
// --game when it was given.
std::optional<std::string> find_game_directory(const std::optional<std::string>& option, std::string& message);
