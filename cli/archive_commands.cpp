// The commands over the game's own archives: archive list and archive extract on one archive file,
// and game-files, where the game reads each configuration file from.
#include "cli.h"
#include "commands.h"

#include "archive/game_archive.h"
#include "commands/command_outcome.h"
#include "gamedata/configuration_files.h"
#include "gamedata/game_files.h"
#include "gamedata/game_language.h"
#include "gamedata/game_lock.h"
#include "model/item_text_rules.h"
#include "model/model_paths.h"
#include "platform/ascii.h"
#include "package/package_format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <iostream>
#include <set>

namespace {

// The archive's path as the player gave it, made whole with the current directory when relative,
// so that a message names the file without doubt.
std::string full_path(const std::string& path)
{
    const bool absolute = (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
    const std::string here = current_directory();
    if (absolute || here.empty()) return path;
    return here + native_path("\\") + path;
}

bool open_archive(const std::string& path, GameArchive& archive, std::ostream& err)
{
    ArchiveError error;
    if (open_game_archive(path, archive, error)) return true;
    err << could_not_be("read", {full_path(path), archive_file_error(error)}) << "\n";
    return false;
}

// The archive's names are a stranger's data: written only when they stay under the folder and name
// the same file on every system.
bool plain_relative_name(const std::string& name)
{
    return model_path_is_safe(name) && model_path_is_valid(name);
}

// What separates folders in a path given to this system: Windows takes a slash as well.
const std::string SEPARATORS = native_path("\\") + "/";

// Creates each missing folder of path, outermost first.
bool make_directories(const std::string& path, FileError& error)
{
    for (size_t end = path.find_first_of(SEPARATORS, 1); ; end = path.find_first_of(SEPARATORS, end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && folder.back() != ':' && !directory_exists(folder) && !create_directory(folder, error))
            return false;
        if (end == std::string::npos) return true;
    }
}

// The first path below directory on the way to relative_name that is a link (a symbolic link, a
// junction, a file with another name): writing there could change a file outside directory.
std::optional<std::string> link_on_the_way(const std::string& directory, const std::string& relative_name)
{
    std::string path = directory;
    for (size_t start = 0; start < relative_name.size();) {
        const size_t end = std::min(relative_name.find_first_of(SEPARATORS, start), relative_name.size());
        path += native_path("\\") + relative_name.substr(start, end - start);
        if (is_linked_file(path)) return path;
        start = end + 1;
    }
    return std::nullopt;
}

// A name of the archive's table as the game compares it: backslashes, any letter case; a name given
// with slashes (as a Linux shell invites) is the same name.
std::string table_name_key(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return ascii_lowered(name);
}

// A count of bytes as a player reads it: "512 bytes", "3.4 KiB", "12.0 MiB".
std::string size_in_words(uint64_t bytes)
{
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const bool mebibytes = bytes >= 1024 * 1024;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / (mebibytes ? 1024.0 * 1024.0 : 1024.0),
                  mebibytes ? "MiB" : "KiB");
    return text;
}

// "Extracting: k of n files" on standard error when it is a terminal, once an extract has taken half
// a second, at most five times a second.
class Progress {
public:
    Progress(std::ostream& err, size_t total)
        : err_(err), total_(total), shown_(&err == &std::cerr && standard_error_is_terminal()), start_(now())
    {
        last_ = start_;
    }
    ~Progress()
    {
        if (drawn_) err_ << "\n";
    }
    void done(size_t count)
    {
        if (!shown_) return;
        const auto at = now();
        if (at - start_ < std::chrono::milliseconds(500) || at - last_ < std::chrono::milliseconds(200)) return;
        last_ = at;
        drawn_ = true;
        err_ << "\rExtracting: " << count << " of " << total_ << " files" << std::flush;
    }

private:
    static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
    std::ostream& err_;
    size_t total_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

struct Extracted {
    size_t files = 0;
    uint64_t bytes = 0;
};

// Writes each chosen file under directory, showing the progress; one it cannot write is said on err
// and sets status to EXIT_REFUSED. What was written.
Extracted write_files(const GameArchive& archive, const std::string& archive_path,
                      const std::vector<const ArchiveEntry*>& chosen, const std::string& directory, std::ostream& err,
                      int& status)
{
    Extracted extracted;
    Progress progress(err, chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        const ArchiveEntry& entry = *chosen[i];
        progress.done(i);
        if (!plain_relative_name(entry.name)) {
            err << "'" << entry.name << "' was not written: the name is not a plain relative path, it could "
                << "name a file outside " << directory << ".\n";
            status = EXIT_REFUSED;
            continue;
        }
        std::string bytes;
        ArchiveError archive_error;
        if (!read_archive_file(archive, entry, bytes, archive_error)) {
            err << "'" << entry.name << "' was not written: "
                << could_not_be("read", {full_path(archive_path), archive_file_error(archive_error)}) << "\n";
            status = EXIT_REFUSED;
            continue;
        }
        if (const std::optional<std::string> link = link_on_the_way(directory, native_path(entry.name))) {
            err << "'" << entry.name << "' was not written: '" << *link << "' is a link, and writing through it "
                << "could change a file outside " << directory << ".\n";
            status = EXIT_REFUSED;
            continue;
        }
        const std::string target = directory + native_path("\\") + native_path(entry.name);
        FileError error;
        if (!make_directories(target.substr(0, target.find_last_of(SEPARATORS)), error) ||
            !replace_file(target, bytes, &error)) {
            err << could_not_be("written", {target, error}) << "\n";
            status = EXIT_REFUSED;
            continue;
        }
        ++extracted.files;
        extracted.bytes += bytes.size();
    }
    return extracted;
}

}  // namespace

int archive_list_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    GameArchive archive;
    if (!open_archive(line.positional[0], archive, err)) return EXIT_REFUSED;
    if (line.has("--json")) {
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const ArchiveEntry& entry : archive.entries)
            if (!entry.folder) files.push_back({{"name", entry.name}, {"size", entry.size}, {"packed_size", entry.packed_size}});
        // Names are in the game's ANSI code page; bytes that are not UTF-8 show as U+FFFD.
        out << files.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return EXIT_DONE;
    }
    for (const ArchiveEntry& entry : archive.entries)
        if (!entry.folder) out << entry.name << "\t" << entry.size << "\n";
    return EXIT_DONE;
}

int archive_extract_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::string& archive_path = line.positional[0];
    const std::string& directory = line.positional[1];
    GameArchive archive;
    if (!open_archive(archive_path, archive, err)) return EXIT_REFUSED;

    int status = EXIT_DONE;
    std::map<std::string, std::string> wanted;  // by table_name_key, as given
    for (auto name = line.positional.begin() + 2; name != line.positional.end(); ++name)
        wanted.emplace(table_name_key(*name), *name);
    std::vector<const ArchiveEntry*> chosen;
    std::set<std::string> present;
    for (const ArchiveEntry& entry : archive.entries) {
        if (entry.folder || (!wanted.empty() && !wanted.count(table_name_key(entry.name)))) continue;
        chosen.push_back(&entry);
        present.insert(table_name_key(entry.name));
    }
    for (const auto& [key, name] : wanted) {
        if (present.count(key)) continue;
        err << "'" << name << "' is not a file of '" << full_path(archive_path) << "'.\n";
        status = EXIT_REFUSED;
    }

    const Extracted extracted = write_files(archive, archive_path, chosen, directory, err, status);
    out << "Extracted " << extracted.files << (extracted.files == 1 ? " file (" : " files (")
        << size_in_words(extracted.bytes) << ") into '" << directory << "'.\n";
    return status;
}

int game_files_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
    recover_unless_busy(*game_directory);  // a file an interrupted commit set aside is the game's
    GameFiles files = open_game_files(*game_directory);
    GameLanguage language;
    const std::optional<FileFailure> unreadable = read_game_language(files, language);
    if (unreadable || language.refusal) {
        err << (unreadable ? could_not_be("read", *unreadable) : *language.refusal) << "\n";
        return EXIT_REFUSED;
    }
    nlohmann::ordered_json report = nlohmann::ordered_json::array();
    std::string text;
    for (const ConfigurationFile& file : configuration_files(*game_directory, language.name)) {
        GameFileSource source;
        if (std::optional<FileFailure> failure = locate_game_file(files, file.relative_path, source)) {
            err << could_not_be("read", *failure) << "\n";
            return EXIT_REFUSED;
        }
        const std::string path = file.relative_path.substr(1);  // relative: no leading backslash
        const std::string from = source.kind == GameFileSource::loose     ? "loose"
                                 : source.kind == GameFileSource::archive ? source.from->file_name
                                                                          : "missing";
        report.push_back({{"path", path}, {"source", from}});
        text += path + "\t" + from + "\n";
    }
    if (line.has("--json")) out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    else out << text;
    return EXIT_DONE;
}
