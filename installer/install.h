// The Install command: puts the package's item into a game directory.
#pragma once

#include "model/food_item.h"

#include <windows.h>

#include <string>

// Loads the package beside the installer afresh and reads its item. Without a package it shows
// "Failed to Alloc Bytes." (no owner) and returns false.
bool read_package_item(FoodItem& item, std::string& package);

// Runs the install pipeline into game_directory with the window disabled; every message is owned by
// the window. True after "Installation Completed.", false after a refusal. package is the one the
// item was read from; it decides whether the attachments may be written.
bool install_item(HWND window, const std::string& game_directory, const FoodItem& item,
                  const std::string& package);
