/* A commit, in five steps (commit_plan): 1. check every target; 2. write the temporaries, after the
 * journal that names every missing directory, temporary and set-aside original, and after the
 * directories (each flushed in its parent, so none is lost while the journal says done); 3. swap:
 * each original renamed aside, each temporary renamed over its target; 4. mark the journal
 * committed; 5. clean up: the set-aside originals that are not kept, then the journal. A failure
 * before the mark undoes what was done. The temporaries and the journal are flushed to the disk
 * before the swap, and the folders of the renames and the mark before step 5, so that a power cut
 * leaves a journal that recovery can act on and bytes that are whole.
 *
 * A target that is a link (a symbolic link, a junction, one of several names of a file) is never
 * renamed: that would carry the link along, or under Wine its target. Its bytes are copied to the
 * set-aside name in step 2 instead, and its temporary replaces the link itself (for a deletion an
 * empty temporary, then deleted), so the link's target and the file's other names are never
 * written, moved or deleted. Rolled back, it comes back as a plain file with its bytes.
 *
 * What every plan is, stated once and asserted (assert_plan_holds) in builds with assertions, the
 * native test builds among them: at most one change per path (the journal holds one record per
 * target); no change is the journal or its draft; an original kept aside goes to a path no change
 * writes. The order the steps keep (nothing deleted before the "committed" mark is on the disk, no
 * directory made before the journal names it) is the steps' own, and the kill tests check it.
 *
 * Temporary and set-aside names ("~<hex>" beside the target) are never a path of the plan nor an
 * existing file: a model named "~1" is written where it belongs.
 *
 * The journal, \gamedata\simmerlok.journal: one record a line, fields split by tabs (neither
 * Windows nor the game's paths hold a tab). It is written whole beside itself, as
 * simmerlok.journal.new, and renamed into place before anything else is made, so it is either absent
 * or complete, and a .new left by a kill stands for a commit that changed nothing; "committed" is
 * appended once every file is new.
 *
 *   simmerlok journal
 *   directory	C:\Games\STALKER\gamedata\meshes\food
 *   file	C:\...\misc\items.ltx	C:\...\misc\~1	C:\...\misc\~2
 *   file	C:\...\food\pie.ogf	C:\...\food\~1
 *   file	C:\...\misc\trade_dolg.ltx	C:\...\misc\~3	C:\...\simmerlok\originals\trade_dolg.ltx	keep
 *   file	C:\...\misc\trade_barman.ltx	C:\...\misc\~4	C:\...\misc\~5	copy
 *   committed
 *
 * A directory record names a directory the commit makes. A file record names the target, the
 * temporary that holds its new bytes (empty for the deletion of a file that is no link), the name its original is renamed to
 * (empty when there was none) and, with "keep", that this set-aside original stays where it is once
 * committed (the store's copy, moved there instead of written); with "copy", that the target is a
 * link whose bytes were copied there. Rolling back needs no more: a set-aside original that exists
 * goes back over the target (a copy only once its temporary is gone, moved in; before that the link
 * is untouched and the copy is deleted); a target that had no original and whose temporary is gone
 * was moved in, and is deleted; leftover temporaries are deleted; the directories the commit made
 * are removed when empty. Finishing a committed journal deletes the set-aside originals that are
 * not kept.
 */
#include "gamedata/transaction.h"

#include "gamedata/game_directory.h"
#include "model/text_lines.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace {

struct JournalFile {
    std::string target;
    std::string temporary;  // empty for the deletion of a file that is no link
    std::string aside;      // empty when the target had no original
    bool keep = false;      // the set-aside original stays once committed
    bool copy = false;      // the target is a link: aside holds a copy of its bytes, the target is not renamed
};

struct Journal {
    std::vector<std::string> directories;  // made by the commit, parents first
    std::vector<JournalFile> files;
    bool committed = false;
};

const char* const JOURNAL_HEADER = "simmerlok journal";
const char* const COMMITTED = "committed";
const char* const KEEP = "keep";
const char* const COPY = "copy";

std::string journal_text(const Journal& journal)
{
    std::string text = std::string(JOURNAL_HEADER) + "\n";
    for (const std::string& directory : journal.directories) text += "directory\t" + directory + "\n";
    for (const JournalFile& file : journal.files)
        text += "file\t" + file.target + "\t" + file.temporary + "\t" + file.aside +
                (file.keep ? std::string("\t") + KEEP : "") + (file.copy ? std::string("\t") + COPY : "") + "\n";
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
        if (fields[0] == "file" && fields.size() >= 4) {
            const std::vector<std::string> flags(fields.begin() + 4, fields.end());
            const bool keep = std::count(flags.begin(), flags.end(), KEEP) != 0;
            const bool copy = std::count(flags.begin(), flags.end(), COPY) != 0;
            if (flags.size() == size_t{keep} + size_t{copy})
                journal.files.push_back({fields[1], fields[2], fields[3], keep, copy});
        }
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
        const bool moved_in = !file.temporary.empty() && !path_exists(file.temporary);
        if (file.copy) {
            if (moved_in && path_exists(file.aside)) restored = move_file(file.aside, file.target, true, error);
            else if (path_exists(file.aside)) delete_file(file.aside);
        } else if (!file.aside.empty() && path_exists(file.aside)) {
            restored = move_file(file.aside, file.target, true, error);
        } else if (file.aside.empty() && moved_in && path_exists(file.target)) {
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

// The folder of a full path.
std::string parent_of(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/"));
}

// A free "~<hex>" name beside path that is no path of the plan and that no other record of this
// commit has taken (reserved holds both).
bool reserve_name(const std::string& path, std::set<std::string>& reserved, std::string& name, FileError& error)
{
    bool found = try_temporary_names(path, name, error, [&](const std::string& candidate) {
        if (reserved.count(candidate) != 0 || path_exists(candidate)) {
            error = {FileFault::exists, 0};
            return false;
        }
        return true;
    });
    if (found) reserved.insert(name);
    return found;
}

void (*rename_hook)(int renames) = nullptr;

// Where the journal is written before it is renamed into place.
std::string journal_draft_path(const std::string& journal)
{
    return journal + ".new";
}

// Writes the journal beside itself and renames it in, each on the disk before the next step.
bool write_journal(const std::string& path, const Journal& journal, FileError& error)
{
    const std::string draft = journal_draft_path(path);
    if (!create_new_file(draft, journal_text(journal), error, Durability::flushed)) return false;
    if (rename_hook) rename_hook(0);
    if (move_file(draft, path, false, error) && flush_directory(parent_of(path), error)) return true;
    delete_file(draft);
    return false;
}

std::optional<std::string> journal_path(const GameDirectory& game_directory)
{
    if (game_directory.path().empty()) return std::nullopt;
    return game_directory.file_within_limit(JOURNAL_FILE);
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

// Step 2 begins: names the missing directories, every temporary and set-aside original, and writes
// the journal. On a failure nothing was written.
std::optional<FileFailure> start_journal(const std::string& journal, const FilePlan& plan,
                                         const std::vector<const FileChange*>& changes, Journal& record)
{
    FileError error;
    std::optional<FileFailure> failure;
    for (const std::string& directory : plan.directories)
        if (!directory_exists(directory)) record.directories.push_back(directory);

    // Every path the plan writes or keeps is taken before any temporary is named.
    std::set<std::string> reserved = {journal, journal_draft_path(journal)};
    for (const FileChange* change : changes) {
        reserved.insert(change->path);
        if (!change->keep_original_as.empty()) reserved.insert(change->keep_original_as);
    }
    std::set<std::string> kept;  // keep_original_as paths given to a record
    for (size_t i = 0; i < changes.size() && !failure; ++i) {
        const FileChange& change = *changes[i];
        const bool exists = path_exists(change.path);
        JournalFile file{change.path, "", "", false, exists && is_linked_file(change.path)};
        // A link is replaced by its temporary even to be deleted.
        bool named = (change.remove && !file.copy) || reserve_name(change.path, reserved, file.temporary, error);
        if (named && exists) {
            file.keep = !change.keep_original_as.empty() && !path_exists(change.keep_original_as) &&
                        kept.insert(change.keep_original_as).second;
            if (file.keep) file.aside = change.keep_original_as;
            else named = reserve_name(change.path, reserved, file.aside, error);
        }
        if (!named) failure = FileFailure{change.path, error};
        else record.files.push_back(file);
    }
    // The journal's own folder is there under the game's lock; a commit without it makes it first.
    const std::string journal_folder = parent_of(journal);
    const bool folder_made = !failure && !directory_exists(journal_folder) && create_directory(journal_folder, error);
    if (!failure && !write_journal(journal, record, error)) failure = FileFailure{journal, error};
    if (failure && folder_made) remove_directory(journal_folder);
    return failure;
}

// Makes the directories the journal names, parents first, and puts each in its parent on the disk.
std::optional<FileFailure> make_directories(const Journal& record)
{
    FileError error;
    std::set<std::string> parents;
    for (const std::string& directory : record.directories) {
        // Another program may have made it meanwhile: it is there all the same.
        if (!create_directory(directory, error) && !directory_exists(directory)) return FileFailure{directory, error};
        parents.insert(parent_of(directory));
    }
    for (const std::string& parent : parents)
        if (!flush_directory(parent, error)) return FileFailure{parent, error};
    return std::nullopt;
}

// Step 2: every new content in its temporary beside its target, then a copy of each linked original
// at its set-aside name, read a piece at a time; each on the disk before anything is renamed.
std::optional<FileFailure> write_temporaries(const std::vector<const FileChange*>& changes, const Journal& record)
{
    FileError error;
    for (size_t i = 0; i < changes.size(); ++i) {
        const JournalFile& file = record.files[i];
        if (!file.temporary.empty() &&
            !create_new_file(file.temporary, change_content(*changes[i]), error, Durability::flushed))
            return FileFailure{file.target, error};
        if (!file.copy) continue;
        bool unreadable = false;
        const ByteSource original = [&](const ByteSink& write, FileError& read_error) {
            bool written = true;
            const bool read = read_file_in_chunks(file.target, read_error, [&](std::string_view piece) {
                return written = write(piece);
            });
            unreadable = !read && written;
            return read;
        };
        if (!create_new_file(file.aside, original, error, Durability::flushed))
            return unreadable ? read_failure(file.target, error) : FileFailure{file.aside, error};
    }
    return std::nullopt;
}

// Step 3: each original renamed aside, each temporary renamed over its target (over a link, in its
// place; a linked target to delete goes only then); then the folders of the renames on the disk.
std::optional<FileFailure> swap_files(const std::vector<const FileChange*>& changes, const Journal& record)
{
    FileError error;
    int renames = 0;
    auto rename = [&](const std::string& from, const std::string& to, bool replace) {
        if (!move_file(from, to, replace, error)) return false;
        if (rename_hook) rename_hook(++renames);
        return true;
    };
    std::set<std::string> folders;
    for (size_t i = 0; i < record.files.size(); ++i) {
        const JournalFile& file = record.files[i];
        if (!file.copy && !file.aside.empty() && !rename(file.target, file.aside, false))
            return FileFailure{file.target, error};
        if (!file.temporary.empty() && !rename(file.temporary, file.target, file.copy))
            return FileFailure{file.target, error};
        if (file.copy && changes[i]->remove && !delete_file(file.target, error)) return FileFailure{file.target, error};
        folders.insert(parent_of(file.target));
        if (!file.aside.empty()) folders.insert(parent_of(file.aside));
    }
    for (const std::string& folder : folders)
        if (!flush_directory(folder, error)) return FileFailure{folder, error};
    return std::nullopt;
}

// Step 4: from here on, recovery finishes the commit instead of undoing it. The mark is on the disk
// before step 5 deletes anything that undoing would need.
std::optional<FileFailure> mark_committed(const std::string& journal)
{
    FileError error;
    if (append_file(journal, std::string(COMMITTED) + "\n", error, Durability::flushed)) return std::nullopt;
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

void plan_parent_directories(FilePlan& plan, const GameDirectory& game_directory, const std::string& relative_path)
{
    for (size_t separator = relative_path.find_first_of("\\/", 1); separator != std::string::npos;
         separator = relative_path.find_first_of("\\/", separator + 1)) {
        std::string directory = game_directory.file(relative_path.substr(0, separator));
        if (std::find(plan.directories.begin(), plan.directories.end(), directory) == plan.directories.end())
            plan.directories.push_back(directory);
    }
}

ByteSource change_content(const FileChange& change)
{
    if (change.produced) return change.produced;
    return bytes_source(change.borrowed ? *change.borrowed : std::string_view(change.bytes));
}

// The plan's invariants (the file comment); nothing in builds without assertions.
static void assert_plan_holds(const FilePlan& plan, const std::string& journal)
{
#ifndef NDEBUG
    std::set<std::string> targets;
    for (const FileChange& change : plan.changes) {
        assert(targets.insert(change.path).second && "one change per path");
        assert(change.path != journal && change.path != journal_draft_path(journal) && "the journal is no change");
    }
    for (const FileChange& change : plan.changes)
        assert((change.keep_original_as.empty() || !targets.count(change.keep_original_as)) && "a kept original is no target");
#else
    (void)plan, (void)journal;
#endif
}

std::optional<FileFailure> commit_plan(const GameDirectory& game_directory, const FilePlan& plan)
{
    std::optional<std::string> journal = journal_path(game_directory);
    if (!journal) return FileFailure{game_directory.path() + JOURNAL_FILE, {FileFault::path_too_long, 0}};
    assert_plan_holds(plan, *journal);
    if (std::optional<FileFailure> unfinished = recover_interrupted_commit(game_directory)) return unfinished;

    std::vector<const FileChange*> changes;
    if (std::optional<FileFailure> failure = check_changes(plan, changes)) return failure;
    if (changes.empty()) return std::nullopt;
    Journal record;
    if (std::optional<FileFailure> failure = start_journal(*journal, plan, changes, record)) return failure;
    std::optional<FileFailure> failure = make_directories(record);
    if (!failure) failure = write_temporaries(changes, record);
    if (!failure) failure = swap_files(changes, record);
    if (!failure) failure = mark_committed(*journal);
    if (failure) return abandon(*journal, record, *failure);
    finish(record);
    delete_file(*journal);
    return std::nullopt;
}

std::optional<FileFailure> recover_interrupted_commit(const GameDirectory& game_directory)
{
    std::optional<std::string> journal = journal_path(game_directory);
    if (!journal) return std::nullopt;
    FileError error;
    // A journal never renamed into place: its commit had made nothing yet.
    const std::string draft = journal_draft_path(*journal);
    if (path_exists(draft) && !delete_file(draft, error)) return FileFailure{draft, error};
    if (!path_exists(*journal)) return std::nullopt;
    std::string text;
    if (!read_file(*journal, text, error)) return read_failure(*journal, error);
    std::optional<Journal> record = parse_journal(text);
    if (!record) return read_failure(*journal, {FileFault::not_recognised, 0});
    if (record->committed) {
        finish(*record);
    } else if (std::optional<FileFailure> failure = undo(*record)) {
        return failure;
    }
    if (!delete_file(*journal, error)) return FileFailure{*journal, error};
    return std::nullopt;
}
