/*
 * Put Back restores the newest kept set and keeps what it replaces as a new set, so a Put Back can
 * itself be undone. keep_files_before gives Reset and Delete their set first. Both read the
 * current files with read_current_set, plan a kept set and commit under the game lock.
 * plan_restoring adds the writes, deletions and record changes that turn the current state back
 * into the kept one.
 */
#include "commands/put_back_command.h"

#include "commands/command_lock.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_record.h"
#include "gamedata/kept_sets.h"
#include "gamedata/stock_files.h"

#include <algorithm>

static const char* const NOT_PUT_BACK = "The game's files were not put back";
static const char* const NOTHING_KEPT = "Nothing to put back: no reset or deletion of this game was kept.";

// "the last reset (2026-12-13 12:00)"
static std::string last_change(const KeptSet& set)
{
    // Only the first 16 characters of when are shown; a shorter when is shown whole, since substr
    // stops at the string's end.
    return "the last " + set.what + " (" + set.when.substr(0, 16) + ")";
}

std::optional<std::string> put_back_question(const GameDirectory& game_directory)
{
    const std::optional<KeptSet> set = newest_kept_set(game_directory);
    if (!set) return std::nullopt;
    return "Put the game's configuration files and item records back as they were before " + last_change(*set) +
           "? What stands now is kept, so Put Back can undo this.";
}

std::optional<CommandOutcome> keep_files_before(const GameDirectory& game_directory, const std::string& language,
                                                const char* what, const char* not_done,
                                                std::vector<FileFailure>& unkept)
{
    std::vector<std::string> paths;
    for (const StockFile& file : stock_files(language)) paths.push_back(file.relative_path);
    KeptSet set;
    FilePlan plan;
    // A file that cannot be read goes into unkept instead of failing here; any other failure stops
    // the command before anything is kept.
    std::optional<FileFailure> failure = read_current_set(game_directory, paths, what, set, &unkept);
    if (failure) return not_written(not_done, *failure);
    // The set is committed on its own, before the calling command changes anything; a planning
    // failure skips the commit.
    if (!(failure = plan_kept_set(plan, game_directory, set))) failure = commit_plan(game_directory, plan);
    if (failure) return not_written(not_done, *failure);
    return std::nullopt;
}

// Adds the set's files and records to plan in place of what stands now (now: as read_current_set gave it).
static std::optional<FileFailure> plan_restoring(FilePlan& plan, const GameDirectory& game_directory, const KeptSet& set,
                                                 const KeptSet& now)
{
    for (const KeptFile& file : set.files) {
        const std::optional<std::string> path = game_directory.file_within_limit(file.relative_path);
        if (!path) return FileFailure{game_directory.file(file.relative_path), {FileFault::path_too_long, 0}};
        // A file with no bytes was missing when kept. It is deleted now if a file stands there; a
        // directory of that name, or nothing at all, needs no change.
        if (file.bytes) {
            plan_parent_directories(plan, game_directory, file.relative_path);
            plan_write(plan, *path, *file.bytes);
        } else if (path_exists(*path) && !directory_exists(*path)) {
            plan_delete(plan, *path);
        } else {
            // Skipping here matters: the next line marks plan.changes.back(), which would
            // otherwise be an earlier file's change.
            continue;
        }
        plan.changes.back().read_only_allowed = true;
    }
    auto record_path = [&](const std::string& name) { return std::string(RECORDS_DIRECTORY) + "\\" + name; };
    // Records that exist now but are not in the set are deleted; the set's own records are then
    // written over whatever stands.
    for (const KeptRecord& record : now.records) {
        const bool kept_again = std::any_of(set.records.begin(), set.records.end(),
                                            [&](const KeptRecord& old) { return old.file_name == record.file_name; });
        if (!kept_again) plan_delete(plan, game_directory.file(record_path(record.file_name)));
    }
    for (const KeptRecord& record : set.records) {
        const std::optional<std::string> path = game_directory.file_within_limit(record_path(record.file_name));
        if (!path) return FileFailure{game_directory.file(record_path(record.file_name)), {FileFault::path_too_long, 0}};
        plan_parent_directories(plan, game_directory, record_path(record.file_name));
        plan_write(plan, *path, record.bytes);
    }
    return std::nullopt;
}

CommandOutcome put_back_kept_files(const GameDirectory& game_directory)
{
    FileLock lock;
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, NOT_PUT_BACK, lock)) return *stop;
    const std::optional<KeptSet> set = newest_kept_set(game_directory);
    if (!set) return refused(NOTHING_KEPT);

    std::vector<std::string> paths;
    // Exactly the set's files are read as they stand, so the set kept from them lets a second Put
    // Back undo this one.
    for (const KeptFile& file : set->files) paths.push_back(file.relative_path);
    KeptSet now;
    if (std::optional<FileFailure> failure = read_current_set(game_directory, paths, KEPT_BEFORE_PUT_BACK, now))
        return not_written(NOT_PUT_BACK, *failure);
    FilePlan plan;
    // Keeping what stands, restoring, and deleting the restored set all go into one plan and so
    // into one commit.
    std::optional<FileFailure> failure = plan_kept_set(plan, game_directory, now);
    if (!failure) failure = plan_restoring(plan, game_directory, *set, now);
    if (!failure) {
        plan_kept_set_deletion(plan, game_directory, *set);
        failure = commit_plan(game_directory, plan);
    }
    if (failure) return not_written(NOT_PUT_BACK, *failure);
    // The set's folder is removed only after the commit succeeds, and only when its path fits
    // within the limit.
    if (std::optional<std::string> folder = game_directory.file_within_limit(set->relative_path)) remove_directory(*folder);
    return completed("The game's files were put back as they were before " + last_change(*set) + ".");
}
