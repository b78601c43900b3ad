/*
 * Finds files under the game directory by relative path while ignoring letter case, and offers
 * this as the read and exists functions of GameFiles. A lookup tries the path as written, then
 * matches it part by part against cached, lower-cased folder listings. Both functions share one
 * CaseBlindLookup, so its listings serve every later call.
 */
#include "check/game_files.h"

#include "check/ascii_case.h"

#include "gamedata/game_directory.h"
#include "platform/os.h"

#include <map>
#include <memory>
#include <optional>

namespace {

// Each folder's names by their lower-case form, listed once per source.
class CaseBlindLookup {
public:
    explicit CaseBlindLookup(std::string game_directory) : game_directory_(std::move(game_directory)) {}

    // The full path of relative_path as it is on disk, or nothing when no file or folder matches.
    std::optional<std::string> find(const std::string& relative_path)
    {
        std::optional<std::string> exact = game_path(game_directory_, relative_path);
        if (!exact) return std::nullopt;
        if (path_exists(native_path(*exact))) return native_path(*exact);
        std::string found;  // relative, as on disk
        size_t start = 0;
        while (start < relative_path.size()) {
            size_t end = relative_path.find('\\', start);
            if (end == std::string::npos) end = relative_path.size();
            if (end > start) {
                // Listings are keyed by the path matched so far, as spelled on disk: for
                // "\GameData\Config\System.ltx" the game directory is listed under "", then the
                // folder matched for "gamedata".
                const std::map<std::string, std::string>& names = folder(found);
                auto match = names.find(lower_ascii(relative_path.substr(start, end - start)));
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
        // The entry is made first, so a folder whose path cannot be formed is cached empty;
        // nothing clears folders_, so listings are never refreshed.
        std::map<std::string, std::string>& names = folders_[relative_folder];
        std::optional<std::string> full = game_path(game_directory_, relative_folder);
        if (!full) return names;
        // Files are listed before folders and emplace keeps the first, so of two names that differ
        // only in case the earlier listed wins.
        for (const std::string& name : files_in_directory(native_path(*full))) names.emplace(lower_ascii(name), name);
        for (const std::string& name : directories_in_directory(native_path(*full))) names.emplace(lower_ascii(name), name);
        return names;
    }

    std::string game_directory_;
    std::map<std::string, std::map<std::string, std::string>> folders_;
};

}  // namespace

GameFiles loose_game_files(const std::string& game_directory)
{
    auto lookup = std::make_shared<CaseBlindLookup>(game_directory);
    GameFiles files;
    files.read = [lookup](const std::string& relative_path, std::string& bytes) {
        std::optional<std::string> path = lookup->find(relative_path);
        return path && read_file(*path, bytes);
    };
    files.exists = [lookup](const std::string& relative_path) { return lookup->find(relative_path).has_value(); };
    return files;
}
