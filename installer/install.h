// The Install command: puts the package's item into a game directory.
#pragma once

#include <windows.h>

#include <string>

// Loads and unscrambles the package beside the installer, once per Install. Without a package, or
// without memory enough for it, it shows "Failed to Alloc Bytes." (no owner) and returns false.
bool read_installer_package(std::string& package);

// Runs the install command into game_directory with the window disabled; every message is owned by
// the window.
void install_item(HWND window, const std::string& game_directory, const std::string& package);
