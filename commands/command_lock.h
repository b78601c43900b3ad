// The game's lock as the commands that change the game take it (gamedata/game_lock.h says why).
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "platform/os.h"

#include <optional>
#include <string>

// Locks the game for a command, waiting for another program's command to finish, and rolls back an
// interrupted commit under the lock; the lock is held as long as lock lives. Nothing when the command
// may go on; otherwise its outcome: "Another program is changing the game ..." after the wait, or
// the file that could not be made or put back, after not_done ("The item was not cooked").
// A game without a \gamedata folder gets no lock file: lock stays unheld, and the command goes on to
// look at the game (only its archives can be there) and refuse creating nothing. One that is about
// to write calls make_gamedata_for_lock and starts again, under the lock.
std::optional<CommandOutcome> lock_for_change(const GameDirectory& game_directory, const char* not_done, FileLock& lock);

// Makes the missing \gamedata folder that holds the game's lock (Cook, Install and Reset would make
// it anyway). Nothing when it is there; otherwise the failure, after not_done.
std::optional<CommandOutcome> make_gamedata_for_lock(const GameDirectory& game_directory, const char* not_done);
