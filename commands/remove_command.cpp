/*
 * Takes one item that Cook or Install added back out of the game directory. Both public entry
 * points take the game's lock through lock_for_change, find the item's record again under it (by
 * relative path, or by name), and hand it to remove_locked. That plans the removal from the files
 * as they stand now, refuses when a part was changed since the item went in, and turns the plan's
 * changes into writes and deletes committed as one plan.
 */
#include "commands/remove_command.h"

#include "commands/command_lock.h"
#include "gamedata/game_directory.h"

static const char* const NOT_REMOVED = "The item was not removed";

std::optional<CommandOutcome> plan_stored_item_removal(const GameDirectory& game_directory, const StoredRecord& stored,
                                                      const std::string& not_done, RemovalPlan& removal)
{
    FileContents current;
    // A file that cannot be read stops the plan at once; not_done begins the failure's message.
    if (std::optional<FileFailure> unreadable = read_removal_inputs(game_directory, stored, current))
        return not_written(not_done, *unreadable);
    std::vector<IconCells> other_icons;
    // The record being removed is skipped by its relative path, so only the icon cells merged by
    // other items' attachments reach the plan.
    for (const StoredRecord& other : read_item_records(game_directory))
        if (other.relative_path != stored.relative_path)
            for (const AttachmentRecord& attachment : other.record.attachments)
                if (attachment.merged_cells) other_icons.push_back(*attachment.merged_cells);
    removal = plan_item_removal(stored.record, stored.relative_path, current, other_icons);
    // An empty changed_file means no part was edited by hand, so the caller goes on with removal
    // filled in; otherwise the caller gets the refusal.
    if (removal.changed_file.empty()) return std::nullopt;
    return refused("'" + stored.record.name + "' cannot be removed automatically: '" +
                   game_directory.file(removal.changed_file) + "' was changed after it was added. Nothing was changed.");
}

// The removal itself, under the lock, from a record read under it.
static CommandOutcome remove_locked(const GameDirectory& game_directory, const StoredRecord& stored)
{
    const std::string not_done = "'" + stored.record.name + "' was not removed";
    auto not_removed = [&](const FileFailure& failure) { return not_written(not_done, failure); };
    RemovalPlan removal;
    if (std::optional<CommandOutcome> stop = plan_stored_item_removal(game_directory, stored, not_done, removal))
        return *stop;
    FilePlan plan;
    for (const RemovalChange& change : removal.changes) {
        std::optional<std::string> path = game_directory.file_within_limit(change.relative_path);
        // A path over the limit stops the whole removal before anything is committed, reported as
        // path_too_long with code 0.
        if (!path)
            return not_removed({game_directory.file(change.relative_path), {FileFault::path_too_long, 0}});
        // A change that carries bytes rewrites its file; a change without bytes deletes it.
        if (change.bytes) plan_write(plan, *path, *change.bytes);
        else plan_delete(plan, *path);
    }
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_removed(*failure);
    return completed("'" + stored.record.name + "' was removed.");
}

CommandOutcome remove_stored_item(const GameDirectory& game_directory, const StoredRecord& stored)
{
    FileLock lock;
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, NOT_REMOVED, lock)) return *stop;
    // The record was read before the lock: another program, or the recovery, may have taken it away.
    for (const StoredRecord& now : read_item_records(game_directory))
        if (now.relative_path == stored.relative_path) return remove_locked(game_directory, now);
    return refused("'" + stored.record.name + "' is no longer in the game. Nothing was changed.");
}

CommandOutcome remove_item_named(const GameDirectory& game_directory, const std::string& name)
{
    FileLock lock;
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, NOT_REMOVED, lock)) return *stop;
    // The name is looked up only after the lock is held, so the record found is the one removed.
    if (const std::optional<StoredRecord> stored = stored_record_named(game_directory, name))
        return remove_locked(game_directory, *stored);
    return refused(no_item_named(name));
}

std::string no_item_named(const std::string& name)
{
    return "No item named '" + name + "' was cooked or installed into this game by Simmerlok "
           "(simmerlok-cli list shows the ones that were).";
}
