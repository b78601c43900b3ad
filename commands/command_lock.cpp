/*
 * Takes the game's lock for a command that changes the game, but only when the game's \gamedata
 * folder exists: with the lock held, any interrupted commit is rolled back before the command
 * reads anything. A lock still in use after the wait becomes the busy refusal; any other locking
 * error becomes a failure naming the lock file. make_gamedata_for_lock makes that folder, so that
 * a command that found none can start again under the lock.
 */
#include "commands/command_lock.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"

static std::string gamedata_folder(const GameDirectory& game_directory)
{
    return game_directory.file("\\gamedata");
}

std::optional<CommandOutcome> lock_for_change(const GameDirectory& game_directory, const char* not_done, FileLock& lock)
{
    // Without the folder nothing is locked and nothing is returned, so the command goes on with
    // lock unheld.
    if (!directory_exists(gamedata_folder(game_directory))) return std::nullopt;
    FileError error;
    if (!lock_game(game_directory, LockWait::up_to_the_limit, lock, error)) {
        if (error.fault == FileFault::in_use) return refused(game_busy_message(game_directory));
        return not_written(not_done, {game_directory.file(GAME_LOCK_FILE), error});
    }
    // The rollback runs only once the lock is held, so a commit that another program is still
    // making is not undone.
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory))
        return not_written(not_done, *failure);
    return std::nullopt;
}

std::optional<CommandOutcome> make_gamedata_for_lock(const GameDirectory& game_directory, const char* not_done)
{
    const std::string gamedata = gamedata_folder(game_directory);
    FileError error;
    // Another program may make it between the look and the making: then it is there all the same.
    if (directory_exists(gamedata) || create_directory(gamedata, error) || directory_exists(gamedata)) return std::nullopt;
    return not_written(not_done, {gamedata, error});
}
