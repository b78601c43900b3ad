#include "commands/remove_command.h"

#include "gamedata/game_directory.h"

static std::string full_path(const std::string& game_directory, const std::string& relative_path)
{
    return native_path(game_directory + relative_path);
}

CommandOutcome remove_stored_item(const std::string& game_directory, const StoredRecord& stored)
{
    const std::string& name = stored.record.name;
    auto not_removed = [&](const FileFailure& failure) {
        return failed(failure, "'" + name + "' was not removed: " + could_not_be("written", failure) +
                                   " Nothing was changed.");
    };
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory)) return not_removed(*failure);

    RemovalPlan removal = plan_item_removal(stored.record, stored.relative_path, read_removal_inputs(game_directory, stored));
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

CommandOutcome remove_item_named(const std::string& game_directory, const std::string& name)
{
    for (const StoredRecord& stored : read_item_records(game_directory))
        if (stored.record.name == name) return remove_stored_item(game_directory, stored);
    return refused("No item named '" + name + "' was cooked or installed into this game by Simmerlok "
                   "(simmerlok-cli list shows the ones that were).");
}
