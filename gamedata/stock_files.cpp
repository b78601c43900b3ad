#include "gamedata/stock_files.h"

#include "gamedata/embedded_files.h"
#include "gamedata/item_record.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/command_outcome.h"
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

// What a Reset or Delete could not do, file by file: each file is changed on its own, so one that
// resists does not keep the others from being done.
struct FilesNotDone {
    std::vector<std::string> lines;
    std::string hint;

    // verb: "written" or "deleted"
    void add(const FileFailure& failure, const char* verb)
    {
        lines.push_back(could_not_be(verb, failure));
        if (hint.empty()) hint = administrator_hint(failure);
    }
    void commit(const std::string& game_directory, const FilePlan& plan, const char* verb)
    {
        if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) add(*failure, verb);
    }

    // The "Error" box: each file and its reason, then what was done. Empty when nothing failed.
    std::string message(const char* heading, const char* closing) const
    {
        if (lines.empty()) return std::string();
        std::string text = heading;
        for (const std::string& line : lines) text += "\n" + line;
        return text + "\n" + closing + hint;
    }
};

static FileFailure too_long(const std::string& game_directory, const char* relative_path)
{
    return {native_path(game_directory + relative_path), file_fault_reason({FileFault::path_too_long, 0})};
}

// The records go only once all six files are done: until then they still name what stands in the
// files that resisted, and the next Reset or Delete takes them away.
static void take_records_away(FilesNotDone& not_done, const std::string& game_directory)
{
    if (!not_done.lines.empty()) return;
    FilePlan plan;
    plan_record_deletions(plan, game_directory);
    not_done.commit(game_directory, plan, "deleted");
}

std::string reset_stock_files(const std::string& game_directory)
{
    static const char* const NOT_RESET = "The game items were not reset";
    if (!game_directory_exists(game_directory)) return std::string();
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory))
        return not_written_message(NOT_RESET, *failure);
    if (std::optional<std::string> blocked = stand_in_blocked_path(game_directory, true))
        return std::string(NOT_RESET) + ": " + stand_in_refusal_reason(*blocked);

    FilesNotDone not_done;
    for (const StockFile& file : STOCK_FILES) {
        std::optional<std::string> path = game_path(game_directory, file.relative_path);
        if (!path) {
            not_done.add(too_long(game_directory, file.relative_path), "written");
            continue;
        }
        std::optional<std::string> bytes = kept_original(game_directory, file.relative_path);
        std::string embedded;
        if (!bytes && !read_embedded_file(file.id, embedded)) continue;
        FilePlan plan;
        plan_parent_directories(plan, game_directory, file.relative_path);
        plan_write(plan, *path, bytes ? std::move(*bytes) : std::move(embedded));
        plan.changes.back().read_only_allowed = true;
        not_done.commit(game_directory, plan, "written");
    }
    take_records_away(not_done, game_directory);
    return not_done.message("Some game item files were not reset:",
                            "The other files were reset. Reset again once these can be written.");
}

std::string delete_stock_files(const std::string& game_directory)
{
    if (!game_directory_exists(game_directory)) return std::string();
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory))
        return not_written_message("The local content was not deleted", *failure);

    FilesNotDone not_done;
    for (const StockFile& file : STOCK_FILES) {
        std::optional<std::string> path = game_path(game_directory, file.relative_path);
        if (!path) {
            not_done.add(too_long(game_directory, file.relative_path), "deleted");
            continue;
        }
        if (directory_exists(*path)) continue;  // a directory of that name is not deleted
        FilePlan plan;
        plan_delete(plan, *path);
        plan.changes.back().read_only_allowed = true;
        not_done.commit(game_directory, plan, "deleted");
    }
    take_records_away(not_done, game_directory);
    return not_done.message("Some local content was not deleted:",
                            "The other files were deleted. Delete again once these can be deleted.");
}
