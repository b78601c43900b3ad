#include "gamedata/stock_files.h"

#include "gamedata/embedded_files.h"
#include "gamedata/item_record.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/transaction.h"

#include <optional>

// The game's own copy of a configuration file, when the store keeps one.
static std::optional<std::string> kept_original(const std::string& game_directory, const char* relative_path)
{
    std::optional<std::string> path = game_path(game_directory, original_relative_path(relative_path));
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> stand_in_blocked_path(const std::string& game_directory, bool all_files)
{
    if (!stand_in_refused(embeds_stand_in_stock_files(), game_file_exists(game_directory, FSGAME_LTX)))
        return std::nullopt;
    for (const StockFile& file : STOCK_FILES) {
        bool from_stand_in = all_files ? !kept_original(game_directory, file.relative_path)
                                       : !game_file_exists(game_directory, file.relative_path);
        if (from_stand_in) return native_path(game_directory + file.relative_path);
    }
    return std::nullopt;
}

// Deletes every item record of the game directory in plan.
static void plan_record_deletions(FilePlan& plan, const std::string& game_directory)
{
    std::optional<std::string> records = game_path(game_directory, RECORDS_DIRECTORY);
    if (!records) return;
    for (const std::string& name : files_in_directory(*records)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ltx") == 0)
            plan_delete(plan, native_path(game_directory + RECORDS_DIRECTORY + "\\" + name));
    }
}

static std::string not_done(const char* what, const FileFailure& failure, const char* verb = "written")
{
    return std::string(what) + "'" + failure.path + "' could not be " + verb + " (" + failure.reason +
           "). Nothing was changed.";
}

std::string reset_stock_files(const std::string& game_directory)
{
    static const char* const NOT_RESET = "The game items were not reset: ";
    if (!game_directory_exists(game_directory)) return std::string();
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory)) return not_done(NOT_RESET, *failure);
    if (std::optional<std::string> blocked = stand_in_blocked_path(game_directory, true))
        return NOT_RESET + stand_in_refusal_reason(*blocked);

    FilePlan plan;
    for (const char* relative : GAME_DIRECTORIES)
        if (std::optional<std::string> path = game_path(game_directory, relative)) plan.directories.push_back(*path);
    for (const StockFile& file : STOCK_FILES) {
        std::optional<std::string> path = game_path(game_directory, file.relative_path);
        std::optional<std::string> bytes = kept_original(game_directory, file.relative_path);
        std::string embedded;
        if (!path || (!bytes && !read_embedded_file(file.id, embedded))) continue;  // too long: left as it is
        plan_write(plan, *path, bytes ? std::move(*bytes) : std::move(embedded));
        plan.changes.back().read_only_allowed = true;
    }
    plan_record_deletions(plan, game_directory);
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_done(NOT_RESET, *failure);
    return std::string();
}

std::string delete_stock_files(const std::string& game_directory)
{
    static const char* const NOT_DELETED = "The local content was not deleted: ";
    if (!game_directory_exists(game_directory)) return std::string();
    FilePlan plan;
    for (const StockFile& file : STOCK_FILES) {
        std::optional<std::string> path = game_path(game_directory, file.relative_path);
        if (!path || directory_exists(*path)) continue;  // a directory of that name is not deleted
        plan_delete(plan, *path);
        plan.changes.back().read_only_allowed = true;
    }
    plan_record_deletions(plan, game_directory);
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_done(NOT_DELETED, *failure, "deleted");
    return std::string();
}
