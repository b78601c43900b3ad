// The Install command: puts the package's item into a game directory.
#pragma once

#include "gamedata/game_directory.h"
#include "platform/os.h"

#include <windows.h>

#include <string>

// Maps the package beside the installer, once per Install: nothing is copied or unscrambled ahead.
// Without a package, or when it cannot be mapped, it shows "Failed to Alloc Bytes." (no owner) and
// returns false.
bool read_installer_package(MappedFile& package);

// Runs the install command into game_directory with the window disabled; every message is owned by
// the window.
void install_item(HWND window, const GameDirectory& game_directory, const MappedFile& package);
