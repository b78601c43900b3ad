// Install without its window: the package's item into a game directory, as one commit.
#pragma once

#include "gamedata/command_outcome.h"

#include <string>

// Checks the game directory, the package's model path and that the six configuration files are
// there, rolls back an interrupted commit, refuses an item already in items.ltx, then writes the
// item's section, string table entry, all 24 trader lines and the attachments, all or nothing. package
// is the unscrambled package (loaded once by the caller); attachments are written from it in place.
CommandOutcome install_package_into_game(const std::string& game_directory, const std::string& package);
