// What Reset Game Items and Delete Local Content replace, kept so that Put Back can restore it: one
// set per command, in the store under \gamedata\simmerlok\kept\<number>\ (the newest has the largest
// number): set.ltx naming what made it, when, each configuration file with whether it stood, and the
// item records; file_<n> and record_<n> hold their bytes.
#pragma once

#include "gamedata/file_failure.h"
#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

#include <optional>
#include <string>
#include <vector>

constexpr const char* KEPT_SETS_DIRECTORY = "\\gamedata\\simmerlok\\kept";

// What made a set: the files stood so before it.
constexpr const char* KEPT_BEFORE_RESET = "reset";
constexpr const char* KEPT_BEFORE_DELETION = "deletion";
constexpr const char* KEPT_BEFORE_PUT_BACK = "put-back";

struct KeptFile {
    std::string relative_path;
    std::optional<std::string> bytes;  // nothing: the file was missing
};

struct KeptRecord {
    std::string file_name;  // in RECORDS_DIRECTORY
    std::string bytes;
};

struct KeptSet {
    std::string relative_path;  // its folder; empty for a set not yet kept
    std::string what;           // KEPT_BEFORE_...
    std::string when;           // local time, "yyyy-mm-dd hh:mm:ss"
    std::vector<KeptFile> files;
    std::vector<KeptRecord> records;
};

// The set of the game as it stands now: the files at relative_paths (missing ones as missing) and
// every item record. A folder in a file's place counts as missing. A file that is there but cannot be
// read fails, as it would be lost; with unreadable, such a file of relative_paths is left out of the
// set and named there instead (the command then leaves it alone).
std::optional<FileFailure> read_current_set(const GameDirectory& game_directory,
                                            const std::vector<std::string>& relative_paths, const char* what,
                                            KeptSet& set, std::vector<FileFailure>* unreadable = nullptr);

// Adds to plan the writing of set as the newest set of the game's store. A path too long fails.
std::optional<FileFailure> plan_kept_set(FilePlan& plan, const GameDirectory& game_directory, const KeptSet& set);

// The newest set the store keeps that can be read whole; nothing when there is none.
std::optional<KeptSet> newest_kept_set(const GameDirectory& game_directory);

// Adds to plan the deletion of a kept set's files and its folder's contents.
void plan_kept_set_deletion(FilePlan& plan, const GameDirectory& game_directory, const KeptSet& set);
