// One lock per game. Every command that changes the game's files, in every program, holds it from
// before its first read of them to after its commit, so that two commands never interleave; and an
// unfinished journal is only ever rolled back by a holder of the lock, so a commit still running in
// another program is never taken for an interrupted one.
#pragma once

#include "gamedata/game_directory.h"
#include "platform/os.h"

#include <string>

// The lock file under the game directory. Never deleted: a program waiting on it holds it open.
constexpr const char* GAME_LOCK_FILE = "\\gamedata\\simmerlok.lock";

// How long a command waits for another program's command to finish before it refuses.
constexpr unsigned GAME_LOCK_WAIT_MILLISECONDS = 10000;

enum class LockWait {
    up_to_the_limit,  // a command: wait GAME_LOCK_WAIT_MILLISECONDS
    not_at_all,       // start-up and look-only commands: leave the work to the next command
};

// Locks the game at game_directory, whose \gamedata folder must exist (the lock file is made there
// when missing). FileFault::in_use when another program still held it after the wait.
bool lock_game(const GameDirectory& game_directory, LockWait wait, FileLock& lock, FileError& error);

// What a command says when another program held the lock for the whole wait; game_directory as the
// command was given it.
std::string game_busy_message(const GameDirectory& game_directory);

// Whether another program holds the game's lock now (a lock file that is not there is held by none,
// and is not made).
bool game_is_busy(const GameDirectory& game_directory);

// Rolls back a commit that a killed process left, when there is one and no other program holds the
// lock; otherwise does nothing, leaving it to the next command. For start-up and for the commands
// that only look, which never wait.
void recover_unless_busy(const GameDirectory& game_directory);
