// Check Game: loads the game's configuration as the engine does and says what would stop the game
// (errors) or make it misbehave (warnings), each at its file and line, then the last fatal error of
// the game's crash log. It reads only; nothing is written.
#pragma once

#include "check/crash_log.h"
#include "gamedata/finding.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_file_reader.h"
#include "gamedata/item_store.h"

#include <optional>
#include <string>
#include <vector>


struct GameCheck {
    bool checked = false;   // false: the game could not be checked, failure says why
    std::string failure;
    std::vector<Finding> findings;
    size_t errors = 0;
    size_t warnings = 0;
    std::optional<CrashReport> crash;
};

// The whole check of a game directory: its files, the store's records and the crash log.
GameCheck check_game(const GameDirectory& game_directory);

// The report as the player reads it: one line per finding, the crash (its log, block and the
// sentence naming our item), then the counts line; each line ended by line_end. A game that could
// not be checked gives its failure alone.
std::string game_check_text(const GameCheck& check, const char* line_end);
