// The game's file view: for a path under the game directory, where the game reads it from (the loose
// file, else the newest archive that holds it) and its bytes. A command opens one view and looks up
// as many files as it likes; each archive's table is read once, when a lookup first needs it.
#pragma once

#include "archive/game_archive.h"
#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct MountedArchive {
    std::string file_name;   // "gamedata.db0", as in the game folder
    std::string mount;       // "\gamedata": the name without its extension, where its files appear
    std::string path;        // full path, in the system's form
    bool opened = false;     // the table was read (or failed: error says why)
    GameArchive archive;
    ArchiveError error;
};

struct GameFiles {
    GameDirectory game_directory;
    std::vector<MountedArchive> archives;  // in the order the game mounts them: byte order of the names
    bool indexed = false;
    // Lower-cased relative path ("\gamedata\config\misc\items.ltx") to the newest archive holding it
    // and its entry there.
    std::map<std::string, std::pair<size_t, size_t>> archived;
};

// Where the game reads a file from.
struct GameFileSource {
    enum Kind { missing, loose, archive } kind = missing;
    std::string relative_path;        // as asked, or as the archive stores it for a listing
    const MountedArchive* from = nullptr;  // the archive, for Kind::archive
    const ArchiveEntry* entry = nullptr;
};

// The view of a game directory: finds the archives (every file in the game folder whose extension
// starts with ".db", in any case), reads nothing yet.
GameFiles open_game_files(const GameDirectory& game_directory);

// The archive's fault as a file's, which file_fault_reason words: "it is not a game archive this
// program can read", "it is damaged", or the system's reason.
FileError archive_file_error(const ArchiveError& error);

// Where relative_path ("\gamedata\config\misc\items.ltx") is read from; the archives' names are
// compared without regard to ASCII case, as the game does on Windows. A failure names an archive
// that could not be read while the file is not loose: that archive might hold it. Without
// loose_counts, the archives' copy alone (what Reset puts back).
std::optional<FileFailure> locate_game_file(GameFiles& files, const std::string& relative_path, GameFileSource& source,
                                            bool loose_counts = true);

// The bytes the game reads for relative_path; nothing (with no failure) when it is in neither place.
std::optional<FileFailure> read_game_file(GameFiles& files, const std::string& relative_path,
                                          std::optional<std::string>& bytes);

// The bytes of a located file.
std::optional<FileFailure> read_located_file(const GameFiles& files, const GameFileSource& source, std::string& bytes);
