#include "commands/recovery_commands.h"

#include "commands/command_lock.h"
#include "commands/game_for_change.h"
#include "commands/put_back_command.h"
#include "gamedata/kept_sets.h"
#include "gamedata/item_section.h"
#include "gamedata/item_store.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/stock_files.h"
#include "platform/ascii.h"

#include <algorithm>
#include <optional>

namespace {

// What a Reset or Delete could not do, file by file: each file is changed on its own, so one that
// resists does not keep the others from being done.
struct FilesNotDone {
    std::vector<std::string> lines;
    std::string hint;
    std::optional<FileFailure> first;

    // verb: "written" or "deleted"
    void add(const FileFailure& failure, const char* verb) { add(failure, could_not_be(verb, failure)); }
    void add(const FileFailure& failure, const std::string& line)
    {
        if (std::find(lines.begin(), lines.end(), line) != lines.end()) return;  // an archive several files need
        lines.push_back(line);
        if (hint.empty()) hint = administrator_hint(failure);
        if (!first) first = failure;
    }
    // The full path of one of the six files; nothing, once noted as too long, when it does not fit.
    std::optional<std::string> path_of(const GameDirectory& game_directory, const std::string& relative_path,
                                       const char* verb)
    {
        std::optional<std::string> path = game_directory.file_within_limit(relative_path);
        if (!path) add({game_directory.file(relative_path), {FileFault::path_too_long, 0}}, verb);
        return path;
    }
    void commit(const GameDirectory& game_directory, const FilePlan& plan, const char* verb)
    {
        if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) add(*failure, verb);
    }

    // done when nothing failed; else the "Error" box: each file and its reason, then what was done.
    CommandOutcome outcome(const char* done, const char* heading, const char* closing) const
    {
        if (lines.empty()) return completed(done);
        std::string text = heading;
        for (const std::string& line : lines) text += "\n" + line;
        return failed(*first, text + "\n" + closing + hint);
    }
};

// Whether path is one of the files that could not be kept, which a Reset or Delete then leaves as it
// is and names with the reason it could not be read.
bool left_unkept(FilesNotDone& not_done, const std::vector<FileFailure>& unkept, const std::string& path, const char* verb)
{
    for (const FileFailure& failure : unkept)
        if (failure.path == path) {
            not_done.add(FileFailure{failure.path, failure.error}, verb);
            return true;
        }
    return false;
}

// The records go only once all six files are done: until then they still name what stands in the
// files that resisted, and the next Reset or Delete takes them away.
void take_records_away(FilesNotDone& not_done, const GameDirectory& game_directory)
{
    if (!not_done.lines.empty()) return;
    FilePlan plan;
    plan_record_deletions(plan, game_directory);
    not_done.commit(game_directory, plan, "deleted");
}

}  // namespace

CommandOutcome reset_stock_files(const GameDirectory& game_directory)
{
    static const char* const NOT_RESET = "The game items were not reset";
    GameForChange game;
    if (std::optional<CommandOutcome> stop = open_game_for_change(game_directory, NOT_RESET, game)) return *stop;
    std::optional<FileFailure> unreadable;
    if (std::optional<std::string> blocked = stand_in_blocked_path(game.view, game.language, true, unreadable))
        return refused(std::string(NOT_RESET) + ": " + stand_in_refusal_reason(*blocked));
    if (!game.lock.held()) {  // no \gamedata yet: made now, to hold the lock for all that is read again
        if (std::optional<CommandOutcome> stop = make_gamedata_for_lock(game_directory, NOT_RESET)) return *stop;
        return reset_stock_files(game_directory);
    }
    std::vector<FileFailure> unkept;
    if (std::optional<CommandOutcome> stop =
            keep_files_before(game_directory, game.language, KEPT_BEFORE_RESET, NOT_RESET, unkept))
        return *stop;

    // Each file from the game's own copy the store kept, else the archives' copy, else the embedded one
    // (which the guard above allows only where it is no real game, and which is English only).
    FilesNotDone not_done;
    for (const StockFile& file : stock_files(game.language)) {
        std::optional<std::string> path = not_done.path_of(game_directory, file.relative_path, "written");
        if (!path || left_unkept(not_done, unkept, *path, "written")) continue;
        std::optional<std::string> bytes = kept_original(game_directory, file.relative_path);
        if (!bytes) {
            GameFileSource source;
            std::optional<FileFailure> failure = locate_game_file(game.view, file.relative_path, source, false);
            std::string archived;
            if (!failure && source.kind == GameFileSource::archive) failure = read_located_file(game.view, source, archived);
            if (failure) {
                not_done.add(*failure, "read");
                continue;
            }
            if (source.kind == GameFileSource::archive) bytes = std::move(archived);
        }
        std::string embedded;
        if (!bytes && !read_stock_copy(file, embedded)) {  // another language's string table
            not_done.add({*path, {FileFault::missing, 0}},
                         "'" + *path + "' could not be written: neither this game nor its archives keep a copy, and "
                         "this program carries only the English string table.");
            continue;
        }
        FilePlan plan;
        plan_parent_directories(plan, game_directory, file.relative_path);
        plan_write(plan, *path, bytes ? std::move(*bytes) : std::move(embedded));
        plan.changes.back().read_only_allowed = true;
        not_done.commit(game_directory, plan, "written");
    }
    take_records_away(not_done, game_directory);
    return not_done.outcome("Game Item Files reset.", "Some game item files were not reset:",
                            "The other files were reset. Reset again once these can be written.");
}

CommandOutcome delete_stock_files(const GameDirectory& game_directory)
{
    static const char* const NOT_DELETED = "The local content was not deleted";
    GameForChange game;
    if (std::optional<CommandOutcome> stop = open_game_for_change(game_directory, NOT_DELETED, game)) return *stop;
    // Without \gamedata there is nothing to delete, nor to keep.
    std::vector<FileFailure> unkept;
    if (game.lock.held())
        if (std::optional<CommandOutcome> stop =
                keep_files_before(game_directory, game.language, KEPT_BEFORE_DELETION, NOT_DELETED, unkept))
            return *stop;

    FilesNotDone not_done;
    for (const StockFile& file : stock_files(game.language)) {
        std::optional<std::string> path = not_done.path_of(game_directory, file.relative_path, "deleted");
        if (!path || left_unkept(not_done, unkept, *path, "deleted")) continue;
        if (directory_exists(*path)) continue;  // a directory of that name is not deleted
        FilePlan plan;
        plan_delete(plan, *path);
        plan.changes.back().read_only_allowed = true;
        not_done.commit(game_directory, plan, "deleted");
    }
    take_records_away(not_done, game_directory);
    return not_done.outcome("Local content deleted.", "Some local content was not deleted:",
                            "The other files were deleted. Delete again once these can be deleted.");
}

RecoveryLoss what_recovery_takes(const GameDirectory& game_directory)
{
    RecoveryLoss loss;
    std::vector<std::string> our_ids;
    for (const StoredRecord& stored : read_item_records(game_directory)) {
        loss.our_items.push_back(stored.record.name);
        our_ids.push_back(stored.record.id);
    }
    std::string now, own;
    const std::optional<std::string> loose = game_directory.file_in_existing_directory(ITEMS_LTX);
    if (!loose || !read_file(*loose, now)) return loss;
    if (std::optional<std::string> kept = kept_original(game_directory, ITEMS_LTX)) {
        own = std::move(*kept);
    } else {
        GameFiles view = open_game_files(game_directory);
        GameFileSource source;
        if (!locate_game_file(view, ITEMS_LTX, source, false) && source.kind == GameFileSource::archive)
            read_located_file(view, source, own);
        else
            for (const StockFile& file : stock_files(DEFAULT_LANGUAGE))
                if (file.relative_path == ITEMS_LTX) read_stock_copy(file, own);
    }
    for (const std::string& name : ltx_section_names(now)) {
        const bool ours = std::any_of(our_ids.begin(), our_ids.end(),
                                      [&](const std::string& id) { return same_ignoring_ascii_case(id, name); });
        if (!ours && !ltx_text_has_section(own, name)) loss.other_sections.push_back(name);
    }
    return loss;
}
