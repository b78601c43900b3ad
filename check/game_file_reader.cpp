#include "check/game_file_reader.h"

#include "platform/ascii.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "platform/os.h"

#include <map>
#include <memory>
#include <optional>

namespace {

// Each folder's names by their lower-case form, listed once per source.
class CaseBlindLookup {
public:
    explicit CaseBlindLookup(std::string game_directory) : game_directory_(std::move(game_directory)) {}

    // The full path of relative_path as it is on disk, letter case aside; nothing when no file or
    // folder matches.
    std::optional<std::string> find(const std::string& relative_path)
    {
        std::string found;  // relative, as on disk
        size_t start = 0;
        while (start < relative_path.size()) {
            size_t end = relative_path.find('\\', start);
            if (end == std::string::npos) end = relative_path.size();
            if (end > start) {
                const std::map<std::string, std::string>& names = folder(found);
                auto match = names.find(ascii_lowered(relative_path.substr(start, end - start)));
                if (match == names.end()) return std::nullopt;
                found += "\\" + match->second;
            }
            start = end + 1;
        }
        std::optional<std::string> full = game_path(game_directory_, found);
        if (!full) return std::nullopt;
        return native_path(*full);
    }

private:
    const std::map<std::string, std::string>& folder(const std::string& relative_folder)
    {
        auto known = folders_.find(relative_folder);
        if (known != folders_.end()) return known->second;
        std::map<std::string, std::string>& names = folders_[relative_folder];
        std::optional<std::string> full = game_path(game_directory_, relative_folder);
        if (!full) return names;
        for (const std::string& name : files_in_directory(native_path(*full))) names.emplace(ascii_lowered(name), name);
        for (const std::string& name : directories_in_directory(native_path(*full))) names.emplace(ascii_lowered(name), name);
        return names;
    }

    std::string game_directory_;
    std::map<std::string, std::map<std::string, std::string>> folders_;
};

}  // namespace

GameFileReader game_file_reader(const std::string& game_directory, std::optional<FileFailure>& failure)
{
    auto lookup = std::make_shared<CaseBlindLookup>(game_directory);
    auto view = std::make_shared<GameFiles>(open_game_files(game_directory));
    auto as_written = [game_directory](const std::string& relative_path) {
        const std::optional<std::string> path = game_path(game_directory, relative_path);
        return path ? native_path(*path) : std::string();
    };
    GameFileReader reader;
    reader.read = [as_written, lookup, view, &failure](const std::string& relative_path, std::string& bytes) {
        // Most names are written as on disk: the folders are listed only for one that is not.
        std::string read;
        const std::string written = as_written(relative_path);
        bool loose = !written.empty() && read_file(written, read);
        if (!loose) {
            const std::optional<std::string> path = lookup->find(relative_path);
            loose = path && read_file(*path, read);
        }
        if (loose) {
            // read_file leaves room to append to the file; the checker keeps hundreds of files whole,
            // so each is kept in a buffer of its own size.
            bytes.assign(read);
            return true;
        }
        std::optional<std::string> archived;
        if (std::optional<FileFailure> unreadable = read_game_file(*view, relative_path, archived)) {
            if (!failure) failure = unreadable;
            return false;
        }
        if (!archived) return false;
        bytes = std::move(*archived);
        return true;
    };
    reader.exists = [as_written, lookup, view, &failure](const std::string& relative_path) {
        const std::string written = as_written(relative_path);
        if ((!written.empty() && path_exists(written)) || lookup->find(relative_path)) return true;
        GameFileSource source;
        if (std::optional<FileFailure> unreadable = locate_game_file(*view, relative_path, source)) {
            if (!failure) failure = unreadable;
            return false;
        }
        return source.kind != GameFileSource::missing;
    };
    return reader;
}
