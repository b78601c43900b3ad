/*
 * Takes and probes the one lock per game, held on its lock file. lock_game finds the lock path
 * under the game directory, then either tries once or waits up to GAME_LOCK_WAIT_MILLISECONDS.
 * recover_unless_busy and game_is_busy never wait, and go on only when the journal or the lock
 * file is already there.
 */
#include "gamedata/game_lock.h"

#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

bool lock_game(const GameDirectory& game_directory, LockWait wait, FileLock& lock, FileError& error)
{
    const std::optional<std::string> path = game_directory.file_within_limit(GAME_LOCK_FILE);
    if (!path) {
        error = {FileFault::path_too_long, 0};
        return false;
    }
    if (wait == LockWait::not_at_all) return try_lock_whole_file(*path, lock, error);
    return lock_whole_file(*path, GAME_LOCK_WAIT_MILLISECONDS, lock, error);
}

std::string game_busy_message(const GameDirectory& game_directory)
{
    return "Another program is changing the game in '" + game_directory.path() +
           "' right now. Nothing was changed. Try again once it has finished.";
}

void recover_unless_busy(const GameDirectory& game_directory)
{
    // Only a journal makes the lock worth taking: a game without one is not written to at all.
    const std::optional<std::string> journal = game_directory.file_in_existing_directory(JOURNAL_FILE);
    if (!journal || !path_exists(*journal)) return;
    FileLock lock;
    FileError busy;
    // Any failure to lock skips recovery and is not reported; busy is never read.
    if (lock_game(game_directory, LockWait::not_at_all, lock, busy)) recover_interrupted_commit(game_directory);
}

bool game_is_busy(const GameDirectory& game_directory)
{
    const std::optional<std::string> lock_file = game_directory.file_in_existing_directory(GAME_LOCK_FILE);
    if (!lock_file || !path_exists(*lock_file)) return false;
    FileLock lock;
    FileError error;
    // Only FileFault::in_use counts as busy; any other failure to lock reports the game as not
    // busy.
    return !try_lock_whole_file(*lock_file, lock, error) && error.fault == FileFault::in_use;
}
