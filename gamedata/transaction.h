// All-or-nothing changes to files under a game directory: after a commit either every planned file
// holds its new bytes (or is deleted), or every file is byte-identical to before, even when the
// process is killed half-way (the next recovery puts everything back).
//
// How to use:
//   FilePlan plan;
//   plan.directories.push_back(full path);        // parents first; made when missing
//   plan_write(plan, full path, std::move(bytes)); // the plan owns the bytes
//   plan_write_view(plan, full path, view);        // bytes the caller keeps alive until the commit ends
//   plan_write_pieces(plan, full path, source);    // bytes produced piece by piece as they are written
//   plan_delete(plan, full path);
//   plan.changes.back().hidden_counts = true;      // refuse a hidden or system target (attachments)
//   plan.changes.back().keep_original_as = path;    // the target's previous bytes go there, not away
//   if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) ... report it
// Every command that writes under a game directory holds the game's lock (game_lock.h) and calls
// recover_interrupted_commit under it first. How a commit goes and what its journal holds:
// transaction.cpp.
#pragma once

#include "gamedata/file_failure.h"
#include "gamedata/game_directory.h"
#include "platform/os.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where an unfinished commit is recorded, under the game directory.
constexpr const char* JOURNAL_FILE = "\\gamedata\\simmerlok.journal";

struct FileChange {
    std::string path;                          // full path of the target, in the system's form
    bool remove = false;                       // delete the file instead of writing it
    std::string bytes;                         // the new content, when the plan owns it
    std::optional<std::string_view> borrowed;  // or the new content, held by the caller
    // Or, when set, the new content produced piece by piece as the temporary is written, so that a
    // large attachment is never whole in memory; what it reads must outlive the commit. Temporaries
    // are written in the order the changes were planned, so a source may use what the sources
    // before it found (an item's record, the digests of its attachments).
    ByteSource produced;
    bool read_only_allowed = false;            // a read-only target may be replaced or deleted
    bool hidden_counts = false;                // a hidden or system target is refused
    // When not empty and free: the full path (same volume) that the target's previous bytes are
    // renamed to instead of being deleted, so that a store keeps them without a copy. Nothing is
    // kept when the target did not exist; a file already there is never replaced (the previous
    // bytes then go as without it).
    std::string keep_original_as;
};

struct FilePlan {
    std::vector<std::string> directories;  // full paths, parents first; each made when missing
    std::vector<FileChange> changes;       // at most one per path
};

void plan_write(FilePlan& plan, const std::string& path, std::string bytes);
void plan_write_view(FilePlan& plan, const std::string& path, std::string_view bytes);
void plan_write_pieces(FilePlan& plan, const std::string& path, ByteSource source);
void plan_delete(FilePlan& plan, const std::string& path);
// Adds every directory that leads to relative_path under game_directory ("\gamedata",
// "\gamedata\meshes", ...), parents first, each once.
void plan_parent_directories(FilePlan& plan, const GameDirectory& game_directory, const std::string& relative_path);

// The new content of a change as a source of pieces (none for a deletion).
ByteSource change_content(const FileChange& change);

// Carries the plan out as one. Nothing when every change is made; otherwise the first file that
// could not be written, with every file and directory as before.
std::optional<FileFailure> commit_plan(const GameDirectory& game_directory, const FilePlan& plan);

// For test builds only (the programs never set it): hook is called after each rename of every commit
// with the count so far, and with 0 right before the journal's own rename, so that a test can end
// the process there and prove that recovery undoes any interrupted commit.
void set_commit_rename_hook(void (*hook)(int renames));

// Rolls back a commit that a killed process left unfinished (or finishes one that had already
// committed). Nothing when there was none or it is undone; otherwise the file that could not be put
// back, and the journal stays for the next try.
std::optional<FileFailure> recover_interrupted_commit(const GameDirectory& game_directory);
