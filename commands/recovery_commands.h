// The Recovery menu's commands over the six configuration files: Reset Game Items and Delete Local
// Content. Both refuse a game directory that does not exist.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"

#include <string>
#include <vector>

// Both first keep the six files and the item records as they stand, as one set Put Back can restore
// (put_back_command.h), and stop when they cannot.

// Reset Game Items: writes each of the six files, each in a commit of its own, from the game's own
// copy the store keeps (\gamedata\simmerlok\originals), else from the embedded copy, over whatever
// is there (read-only files too). Once all six are done it takes away every item record, since the
// items are gone from the files; while one resists, the records stay for the next Reset. The bytes
// that attachments replaced stay in the store. Refused before anything is written when a stand-in
// would go into a real game. A failure names each file that was not done and why.
CommandOutcome reset_stock_files(const GameDirectory& game_directory);

// What a Reset or Delete would take away: the items Cook or Install put in (their names as typed),
// and the sections of items.ltx that neither the game's own copy (kept in the store, else in its
// archives, else the stock copy) nor our records hold, as written. Looks only; nothing is locked.
struct RecoveryLoss {
    std::vector<std::string> our_items;
    std::vector<std::string> other_sections;
};
RecoveryLoss what_recovery_takes(const GameDirectory& game_directory);

// Delete Local Content: deletes those of the six files that exist (read-only ones too; a directory
// of that name stays), each on its own, then, once all are gone, every item record. The directories
// stay, and so do the game's own copies and the replaced bytes in the store. A failure names each
// file that was not deleted and why.
CommandOutcome delete_stock_files(const GameDirectory& game_directory);
