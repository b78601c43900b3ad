// Which copy of a file the game reads. Every file in the game folder whose extension starts with
// ".db" is an archive, mounted in byte order of the names under its name without the extension
// (gamedata.db0 holds \gamedata\...); a later archive's file replaces an earlier one's, and a loose
// file replaces every archive's.
#include "gamedata/game_files.h"

#include "gamedata/game_directory.h"
#include "platform/ascii.h"

#include <algorithm>

GameFiles open_game_files(const GameDirectory& game_directory)
{
    GameFiles files;
    files.game_directory = game_directory;
    if (game_directory.path().empty()) return files;  // "" + "\gamedata" would name the current drive's root
    for (const std::string& name : files_in_directory(native_path(game_directory.path()))) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || ascii_lowered(name.substr(dot, 3)) != ".db") continue;
        MountedArchive mounted;
        mounted.file_name = name;
        mounted.mount = "\\" + name.substr(0, dot);
        mounted.path = game_directory.file("\\" + name);
        files.archives.push_back(std::move(mounted));
    }
    return files;
}

FileError archive_file_error(const ArchiveError& error)
{
    switch (error.fault) {
    case ArchiveFault::foreign: return {FileFault::foreign_archive, 0};
    case ArchiveFault::damaged: return {FileFault::damaged, 0};
    default: return error.file_error;
    }
}

// Reads every archive's table once and notes, for each file, the newest archive holding it.
static void index_archives(GameFiles& files)
{
    if (files.indexed) return;
    files.indexed = true;
    for (size_t i = 0; i < files.archives.size(); ++i) {
        MountedArchive& mounted = files.archives[i];
        mounted.opened = open_game_archive(mounted.path, mounted.archive, mounted.error);
        if (!mounted.opened) continue;
        const std::string mount = ascii_lowered(mounted.mount) + "\\";
        for (size_t j = 0; j < mounted.archive.entries.size(); ++j) {
            const ArchiveEntry& entry = mounted.archive.entries[j];
            if (!entry.folder) files.archived[mount + ascii_lowered(entry.name)] = {i, j};
        }
    }
}

// The first archive from `after` on that could not be read: it might hold a newer copy.
static std::optional<FileFailure> unreadable_archive(const GameFiles& files, size_t after)
{
    for (size_t i = after; i < files.archives.size(); ++i) {
        const MountedArchive& mounted = files.archives[i];
        if (!mounted.opened) return read_failure(mounted.path, archive_file_error(mounted.error));
    }
    return std::nullopt;
}

static GameFileSource archived_source(const GameFiles& files, const std::pair<size_t, size_t>& at)
{
    const MountedArchive& mounted = files.archives[at.first];
    const ArchiveEntry& entry = mounted.archive.entries[at.second];
    return {GameFileSource::archive, mounted.mount + "\\" + entry.name, &mounted, &entry};
}

static bool is_loose_file(const std::string& path)
{
    return path_exists(path) && !directory_exists(path);
}

std::optional<FileFailure> locate_game_file(GameFiles& files, const std::string& relative_path, GameFileSource& source,
                                            bool loose_counts)
{
    source = {GameFileSource::missing, relative_path, nullptr, nullptr};
    if (files.game_directory.path().empty()) return std::nullopt;
    if (loose_counts && is_loose_file(files.game_directory.file(relative_path))) {
        source.kind = GameFileSource::loose;
        return std::nullopt;
    }
    index_archives(files);
    const auto found = files.archived.find(ascii_lowered(relative_path));
    if (found == files.archived.end()) return unreadable_archive(files, 0);
    if (std::optional<FileFailure> failure = unreadable_archive(files, found->second.first + 1)) return failure;
    source = archived_source(files, found->second);
    source.relative_path = relative_path;
    return std::nullopt;
}

std::optional<FileFailure> read_located_file(const GameFiles& files, const GameFileSource& source, std::string& bytes)
{
    if (source.kind == GameFileSource::archive) {
        ArchiveError error;
        if (!read_archive_file(source.from->archive, *source.entry, bytes, error))
            return read_failure(source.from->path, archive_file_error(error));
        return std::nullopt;
    }
    const std::string path = files.game_directory.file(source.relative_path);
    FileError error;
    if (!read_file(path, bytes, error)) return read_failure(path, error);
    return std::nullopt;
}

std::optional<FileFailure> read_game_file(GameFiles& files, const std::string& relative_path,
                                          std::optional<std::string>& bytes)
{
    bytes.reset();
    GameFileSource source;
    if (std::optional<FileFailure> failure = locate_game_file(files, relative_path, source)) return failure;
    if (source.kind == GameFileSource::missing) return std::nullopt;
    std::string content;
    if (std::optional<FileFailure> failure = read_located_file(files, source, content)) return failure;
    bytes = std::move(content);
    return std::nullopt;
}
