/* A commit, in five steps (commit_plan): 1. check every target; 2. write the temporaries, after the
 * missing directories and the journal that names every temporary and set-aside original; 3. swap:
 * each original renamed aside, each temporary renamed over its target; 4. mark the journal
 * committed; 5. clean up: the set-aside originals that are not kept, then the journal. A failure
 * before the mark undoes what was done.
 *
 * The journal, \gamedata\simmerlok.journal: one record a line, fields split by tabs (neither
 * Windows nor the game's paths hold a tab). It is written whole beside itself and renamed into place,
 * so it is either absent or complete; "committed" is appended once every file is new.
 *
 *   simmerlok journal
 *   directory	C:\Games\STALKER\gamedata\meshes\food
 *   file	C:\...\misc\items.ltx	C:\...\misc\~1	C:\...\misc\~2
 *   file	C:\...\food\pie.ogf	C:\...\food\~1
 *   file	C:\...\misc\trade_dolg.ltx	C:\...\misc\~3	C:\...\simmerlok\originals\trade_dolg.ltx	keep
 *   committed
 *
 * A directory record names a directory the commit made. A file record names the target, the
 * temporary that holds its new bytes (empty for a deletion), the name its original is renamed to
 * (empty when there was none) and, with "keep", that this set-aside original stays where it is once
 * committed (the store's copy, moved there instead of written). Rolling back needs no more: a
 * set-aside original that exists goes back over the target; a target that had no original and whose
 * temporary is gone was moved in, and is deleted; leftover temporaries are deleted; the directories
 * the commit made are removed when empty. Finishing a committed journal deletes the set-aside
 * originals that are not kept.
 */
#include "gamedata/transaction.h"

#include "gamedata/game_directory.h"
#include "model/text_lines.h"

#include <algorithm>
#include <set>

namespace {

struct JournalFile {
    std::string target;
    std::string temporary;  // empty for a deletion
    std::string aside;      // empty when the target had no original
    bool keep = false;      // the set-aside original stays once committed
};

struct Journal {
    std::vector<std::string> directories;  // made by the commit, parents first
    std::vector<JournalFile> files;
    bool committed = false;
};

const char* const JOURNAL_HEADER = "simmerlok journal";
const char* const COMMITTED = "committed";
const char* const KEEP = "keep";

std::string journal_text(const Journal& journal)
{
    std::string text = std::string(JOURNAL_HEADER) + "\n";
    for (const std::string& directory : journal.directories) text += "directory\t" + directory + "\n";
    for (const JournalFile& file : journal.files)
        text += "file\t" + file.target + "\t" + file.temporary + "\t" + file.aside + (file.keep ? "\tkeep" : "") + "\n";
    return text;
}

// The fields of a journal line.
std::vector<std::string> split_fields(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = line.find('\t', start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::optional<Journal> parse_journal(const std::string& text)
{
    std::vector<std::string> lines = split_lines(text);
    if (lines.empty() || lines[0] != JOURNAL_HEADER) return std::nullopt;
    Journal journal;
    for (const std::string& line : lines) {
        std::vector<std::string> fields = split_fields(line);
        if (fields[0] == "directory" && fields.size() == 2) journal.directories.push_back(fields[1]);
        if (fields[0] == "file" && (fields.size() == 4 || (fields.size() == 5 && fields[4] == KEEP)))
            journal.files.push_back({fields[1], fields[2], fields[3], fields.size() == 5});
        if (fields[0] == COMMITTED) journal.committed = true;
    }
    return journal;
}

void remove_directories(const std::vector<std::string>& directories)
{
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) remove_directory(*it);
}

// Puts every file of the journal back as it was before the commit; the first file that could not
// be put back, when any (the others are still tried).
std::optional<FileFailure> undo(const Journal& journal)
{
    std::optional<FileFailure> first_failure;
    FileError error;
    for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) {
        const JournalFile& file = *it;
        bool restored = true;
        if (!file.aside.empty() && path_exists(file.aside)) {
            restored = move_file(file.aside, file.target, true, error);
        } else if (file.aside.empty() && !file.temporary.empty() && !path_exists(file.temporary) &&
                   path_exists(file.target)) {
            restored = delete_file(file.target, error);  // moved in where nothing was
        }
        if (!restored && !first_failure) first_failure = FileFailure{file.target, error};
        if (!file.temporary.empty() && path_exists(file.temporary)) delete_file(file.temporary);
    }
    remove_directories(journal.directories);
    return first_failure;
}

// Removes what a committed journal left: the set-aside originals not to keep, and any temporary.
void finish(const Journal& journal)
{
    for (const JournalFile& file : journal.files) {
        if (!file.aside.empty() && !file.keep && path_exists(file.aside)) {
            make_writable(file.aside);
            delete_file(file.aside);
        }
        if (!file.temporary.empty() && path_exists(file.temporary)) delete_file(file.temporary);
    }
}

// A free "~<hex>" name beside path that no other record of this commit has taken.
bool reserve_name(const std::string& path, std::set<std::string>& reserved, std::string& name, FileError& error)
{
    bool found = try_temporary_names(path, name, error, [&](const std::string& candidate) {
        if (path_exists(candidate) || reserved.count(candidate) != 0) {
            error = {FileFault::exists, 0};
            return false;
        }
        return true;
    });
    if (found) reserved.insert(name);
    return found;
}

bool write_journal(const std::string& path, const Journal& journal, FileError& error)
{
    std::string temporary;
    if (!write_temporary_beside(path, journal_text(journal), temporary, error)) return false;
    if (move_file(temporary, path, false, error)) return true;
    delete_file(temporary);
    return false;
}

std::optional<std::string> journal_path(const std::string& game_directory)
{
    if (game_directory.empty()) return std::nullopt;
    return game_path(game_directory, JOURNAL_FILE);
}

// The journal's directory, as a full path.
std::string parent_of(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/"));
}

// Undoes a commit that stopped before its end; the failure that stopped it is what is reported.
FileFailure abandon(const std::string& journal, const Journal& record, const FileFailure& failure)
{
    if (!undo(record)) delete_file(journal);
    return failure;
}

// Step 1, every check before the first write: the changes to make, or the first target that cannot
// be written. A deletion of a file that is not there is no change.
std::optional<FileFailure> check_changes(const FilePlan& plan, std::vector<const FileChange*>& changes)
{
    for (const FileChange& change : plan.changes) {
        if (change.remove && !path_exists(change.path) && change.path.size() <= MAX_GAME_PATH) continue;
        FileError obstacle = write_obstacle(change.path, change.read_only_allowed, change.hidden_counts);
        if (obstacle.fault != FileFault::none) return FileFailure{change.path, obstacle};
        changes.push_back(&change);
    }
    return std::nullopt;
}

// Step 2 begins: makes the missing directories, names every temporary and set-aside original, and
// writes the journal. On a failure the directories made are gone again and nothing else was written.
std::optional<FileFailure> start_journal(const std::string& journal, const FilePlan& plan,
                                         const std::vector<const FileChange*>& changes, Journal& record)
{
    FileError error;
    std::optional<FileFailure> failure;
    std::vector<std::string> directories = {parent_of(journal)};
    directories.insert(directories.end(), plan.directories.begin(), plan.directories.end());
    for (const std::string& directory : directories) {
        if (directory_exists(directory)) continue;
        if (!create_directory(directory, error)) {
            failure = FileFailure{directory, error};
            break;
        }
        record.directories.push_back(directory);
    }

    std::set<std::string> reserved;
    for (size_t i = 0; i < changes.size() && !failure; ++i) {
        const FileChange& change = *changes[i];
        JournalFile file{change.path, "", "", false};
        bool named = change.remove || reserve_name(change.path, reserved, file.temporary, error);
        if (named && path_exists(change.path)) {
            file.keep = !change.keep_original_as.empty() && !path_exists(change.keep_original_as) &&
                        reserved.insert(change.keep_original_as).second;
            if (file.keep) file.aside = change.keep_original_as;
            else named = reserve_name(change.path, reserved, file.aside, error);
        }
        if (!named) failure = FileFailure{change.path, error};
        else record.files.push_back(file);
    }
    if (!failure && !write_journal(journal, record, error)) failure = FileFailure{journal, error};
    if (failure) remove_directories(record.directories);
    return failure;
}

// Step 2: every new content in its temporary beside its target.
std::optional<FileFailure> write_temporaries(const std::vector<const FileChange*>& changes, const Journal& record)
{
    FileError error;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (!changes[i]->remove && !create_new_file(record.files[i].temporary, change_content(*changes[i]), error))
            return FileFailure{changes[i]->path, error};
    }
    return std::nullopt;
}

void (*rename_hook)(int renames) = nullptr;

// Step 3: each original renamed aside, each temporary renamed over its target.
std::optional<FileFailure> swap_files(const Journal& record)
{
    FileError error;
    int renames = 0;
    auto rename = [&](const std::string& from, const std::string& to) {
        if (!move_file(from, to, false, error)) return false;
        if (rename_hook) rename_hook(++renames);
        return true;
    };
    for (const JournalFile& file : record.files) {
        if (!file.aside.empty() && !rename(file.target, file.aside)) return FileFailure{file.target, error};
        if (!file.temporary.empty() && !rename(file.temporary, file.target)) return FileFailure{file.target, error};
    }
    return std::nullopt;
}

// Step 4: from here on, recovery finishes the commit instead of undoing it.
std::optional<FileFailure> mark_committed(const std::string& journal)
{
    FileError error;
    if (append_file(journal, std::string(COMMITTED) + "\n", error)) return std::nullopt;
    return FileFailure{journal, error};
}

}  // namespace

void set_commit_rename_hook(void (*hook)(int renames))
{
    rename_hook = hook;
}

void plan_write(FilePlan& plan, const std::string& path, std::string bytes)
{
    FileChange change;
    change.path = path;
    change.bytes = std::move(bytes);
    plan.changes.push_back(std::move(change));
}

void plan_write_view(FilePlan& plan, const std::string& path, std::string_view bytes)
{
    FileChange change;
    change.path = path;
    change.borrowed = bytes;
    plan.changes.push_back(std::move(change));
}

void plan_write_pieces(FilePlan& plan, const std::string& path, ByteSource source)
{
    FileChange change;
    change.path = path;
    change.produced = std::move(source);
    plan.changes.push_back(std::move(change));
}

void plan_delete(FilePlan& plan, const std::string& path)
{
    FileChange change;
    change.path = path;
    change.remove = true;
    plan.changes.push_back(std::move(change));
}

void plan_parent_directories(FilePlan& plan, const std::string& game_directory, const std::string& relative_path)
{
    for (size_t separator = relative_path.find_first_of("\\/", 1); separator != std::string::npos;
         separator = relative_path.find_first_of("\\/", separator + 1)) {
        std::string directory = native_path(game_directory + relative_path.substr(0, separator));
        if (std::find(plan.directories.begin(), plan.directories.end(), directory) == plan.directories.end())
            plan.directories.push_back(directory);
    }
}

ByteSource change_content(const FileChange& change)
{
    if (change.produced) return change.produced;
    return bytes_source(change.borrowed ? *change.borrowed : std::string_view(change.bytes));
}

std::optional<FileFailure> commit_plan(const std::string& game_directory, const FilePlan& plan)
{
    std::optional<std::string> journal = journal_path(game_directory);
    if (!journal) return FileFailure{game_directory + JOURNAL_FILE, {FileFault::path_too_long, 0}};
    if (std::optional<FileFailure> unfinished = recover_interrupted_commit(game_directory)) return unfinished;

    std::vector<const FileChange*> changes;
    if (std::optional<FileFailure> failure = check_changes(plan, changes)) return failure;
    if (changes.empty()) return std::nullopt;
    Journal record;
    if (std::optional<FileFailure> failure = start_journal(*journal, plan, changes, record)) return failure;
    std::optional<FileFailure> failure = write_temporaries(changes, record);
    if (!failure) failure = swap_files(record);
    if (!failure) failure = mark_committed(*journal);
    if (failure) return abandon(*journal, record, *failure);
    finish(record);
    delete_file(*journal);
    return std::nullopt;
}

std::optional<FileFailure> recover_interrupted_commit(const std::string& game_directory)
{
    std::optional<std::string> journal = journal_path(game_directory);
    if (!journal || !path_exists(*journal)) return std::nullopt;
    std::string text;
    if (!read_file(*journal, text)) return FileFailure{*journal, {FileFault::in_use, 0}};
    std::optional<Journal> record = parse_journal(text);
    if (!record) return FileFailure{*journal, {FileFault::not_recognised, 0}};
    if (record->committed) {
        finish(*record);
    } else if (std::optional<FileFailure> failure = undo(*record)) {
        return failure;
    }
    FileError error;
    if (!delete_file(*journal, error)) return FileFailure{*journal, error};
    return std::nullopt;
}

std::string file_fault_reason(const FileError& error)
{
    switch (error.fault) {
    case FileFault::read_only: return "it is read-only";
    case FileFault::hidden_or_system: return "it is hidden or a system file";
    case FileFault::in_use: return "it is in use by another program";
    case FileFault::access_denied: return "access is denied";
    case FileFault::disk_full: return "the disk is full";
    case FileFault::directory_in_place: return "a directory is in its place";
    case FileFault::path_too_long: return "its path is longer than 259 characters";
    case FileFault::out_of_memory: return "there is not enough memory";
    case FileFault::not_recognised: return "its format is not recognised";
    case FileFault::foreign_archive: return "it is not a game archive this program can read";
    case FileFault::damaged: return "it is damaged";
    default: return "error " + std::to_string(error.code);
    }
}
