#include "gamedata/item_store.h"

#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

#include <algorithm>

static std::optional<std::string> read_game_file(const std::string& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = game_path(game_directory, relative_path);
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

std::vector<StoredRecord> read_item_records(const std::string& game_directory)
{
    std::vector<StoredRecord> records;
    std::optional<std::string> directory = game_path(game_directory, RECORDS_DIRECTORY);
    if (!directory) return records;
    for (const std::string& name : files_in_directory(*directory)) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ltx") != 0) continue;
        const std::string relative_path = std::string(RECORDS_DIRECTORY) + "\\" + name;
        std::optional<std::string> text = read_game_file(game_directory, relative_path);
        std::optional<ItemRecord> record = text ? parse_item_record(*text) : std::nullopt;
        if (record) records.push_back({relative_path, *record});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const StoredRecord& a, const StoredRecord& b) { return listed_before(a.record, b.record); });
    return records;
}

FileContents read_removal_inputs(const std::string& game_directory, const StoredRecord& stored)
{
    FileContents contents;
    for (const std::string& path : files_read_by_removal(stored.record, stored.relative_path))
        contents[path] = read_game_file(game_directory, path);
    return contents;
}

static std::string full_path(const std::string& game_directory, const std::string& relative_path)
{
    return native_path(game_directory + relative_path);
}

RemovalOutcome remove_stored_item(const std::string& game_directory, const StoredRecord& stored)
{
    const std::string& name = stored.record.name;
    auto not_removed = [&](const std::string& path, const std::string& reason) {
        return RemovalOutcome{false, "'" + name + "' was not removed: '" + path + "' could not be written (" + reason +
                                         "). Nothing was changed."};
    };
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory))
        return not_removed(failure->path, failure->reason);

    RemovalPlan removal = plan_item_removal(stored.record, stored.relative_path, read_removal_inputs(game_directory, stored));
    if (!removal.changed_file.empty())
        return {false, "'" + name + "' cannot be removed automatically: '" + full_path(game_directory, removal.changed_file) +
                           "' was changed after it was added. Nothing was changed."};
    FilePlan plan;
    for (const RemovalChange& change : removal.changes) {
        std::optional<std::string> path = game_path(game_directory, change.relative_path);
        if (!path) return not_removed(full_path(game_directory, change.relative_path), "its path is too long");
        if (change.bytes) plan_write(plan, *path, *change.bytes);
        else plan_delete(plan, *path);
    }
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_removed(failure->path, failure->reason);
    return {true, "'" + name + "' was removed."};
}
