#include "commands/remove_command.h"

#include "commands/command_lock.h"
#include "gamedata/game_directory.h"

static const char* const NOT_REMOVED = "The item was not removed";

static std::string full_path(const std::string& game_directory, const std::string& relative_path)
{
    return game_file_path(game_directory, relative_path);
}

// The removal itself, under the lock, from a record read under it.
static CommandOutcome remove_locked(const std::string& game_directory, const StoredRecord& stored)
{
    const std::string& name = stored.record.name;
    auto not_removed = [&](const FileFailure& failure) {
        return failed(failure, "'" + name + "' was not removed: " + could_not_be("written", failure) +
                                   " Nothing was changed.");
    };
    FileContents current;
    if (std::optional<FileFailure> unreadable = read_removal_inputs(game_directory, stored, current))
        return not_removed(*unreadable);
    RemovalPlan removal = plan_item_removal(stored.record, stored.relative_path, current);
    if (!removal.changed_file.empty())
        return refused("'" + name + "' cannot be removed automatically: '" +
                       full_path(game_directory, removal.changed_file) +
                       "' was changed after it was added. Nothing was changed.");
    FilePlan plan;
    for (const RemovalChange& change : removal.changes) {
        std::optional<std::string> path = game_path(game_directory, change.relative_path);
        if (!path)
            return not_removed({full_path(game_directory, change.relative_path), {FileFault::path_too_long, 0}});
        if (change.bytes) plan_write(plan, *path, *change.bytes);
        else plan_delete(plan, *path);
    }
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_removed(*failure);
    return completed("'" + name + "' was removed.");
}

CommandOutcome remove_stored_item(const std::string& game_directory, const StoredRecord& stored)
{
    FileLock lock;
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, NOT_REMOVED, lock)) return *stop;
    // The record was read before the lock: another program, or the recovery, may have taken it away.
    for (const StoredRecord& now : read_item_records(game_directory))
        if (now.relative_path == stored.relative_path) return remove_locked(game_directory, now);
    return refused("'" + stored.record.name + "' is no longer in the game. Nothing was changed.");
}

CommandOutcome remove_item_named(const std::string& game_directory, const std::string& name)
{
    FileLock lock;
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, NOT_REMOVED, lock)) return *stop;
    for (const StoredRecord& stored : read_item_records(game_directory))
        if (stored.record.name == name) return remove_locked(game_directory, stored);
    return refused("No item named '" + name + "' was cooked or installed into this game by Simmerlok "
                   "(simmerlok-cli list shows the ones that were).");
}
