/*
 * Finds an installed game from registry records, trying three sources in a fixed order and
 * returning the first directory that passes. Every candidate goes through a RegistryAccess: its
 * value and subkeys functions supply raw strings, and local_path turns them into paths of this
 * system, or into empty when nothing is there. system_registry wires these to the real registry,
 * and a caller may pass another. usable drops values that are missing, empty or longer than
 * MAX_GAME_PATH before any path is mapped.
 */
#include "gamedata/game_discovery.h"

#include "gamedata/steam_library.h"
#include "platform/ascii.h"

namespace {

constexpr const char* GOG_GAMES_KEY = "SOFTWARE\\GOG.com\\Games";
constexpr const char* GOG_GAME_ID = "1207660573";
constexpr const char* GOG_PATH_VALUE = "path";
constexpr const char* GOG_NAME_VALUE = "gameName";
constexpr std::string_view GOG_GAME_NAME = "S.T.A.L.K.E.R.: Shadow of Chernobyl";

constexpr const char* STEAM_USER_KEY = "Software\\Valve\\Steam";
constexpr const char* STEAM_USER_VALUE = "SteamPath";
constexpr const char* STEAM_MACHINE_KEY = "SOFTWARE\\Valve\\Steam";
constexpr const char* STEAM_MACHINE_VALUE = "InstallPath";

// Every lookup below tries the 64-bit view before the 32-bit one.
constexpr RegistryView BOTH_VIEWS[] = {RegistryView::bits_64, RegistryView::bits_32};

std::optional<std::string> usable(std::optional<std::string> value)
{
    if (!value || value->empty() || value->size() > MAX_GAME_PATH) return std::nullopt;
    return value;
}

// The local directory a value names, when one exists there.
std::optional<std::string> directory_at(const RegistryAccess& registry, const std::optional<std::string>& value)
{
    if (!usable(value)) return std::nullopt;
    std::string local = registry.local_path(*value);
    // Checked again after mapping, because local_path may return a path of a different length than
    // the value.
    if (local.empty() || local.size() > MAX_GAME_PATH || !directory_exists(local)) return std::nullopt;
    return local;
}

std::optional<std::string> game_key_directory(const RegistryAccess& registry)
{
    for (RegistryView view : BOTH_VIEWS) {
        const std::optional<std::string> value = usable(registry.value(RegistryRoot::local_machine, GAME_KEY, GAME_KEY_VALUE, view));
        // The game's own value counts when anything is there, a file too, as it always has.
        const std::string local = value ? registry.local_path(*value) : std::string();
        // An empty mapping falls through to the next view.
        if (!local.empty() && local.size() <= MAX_GAME_PATH) return local;
    }
    return std::nullopt;
}

std::optional<std::string> gog_directory(const RegistryAccess& registry)
{
    const std::string game_key = std::string(GOG_GAMES_KEY) + "\\" + GOG_GAME_ID;
    // The game's own GOG key is tried in both views before any other key is looked at.
    for (RegistryView view : BOTH_VIEWS)
        if (auto found = directory_at(registry, registry.value(RegistryRoot::local_machine, game_key, GOG_PATH_VALUE, view)))
            return found;
    for (RegistryView view : BOTH_VIEWS) {
        for (const std::string& id : registry.subkeys(RegistryRoot::local_machine, GOG_GAMES_KEY, view)) {
            // Already tried in the loop above.
            if (id == GOG_GAME_ID) continue;
            const std::string key = std::string(GOG_GAMES_KEY) + "\\" + id;
            const std::optional<std::string> name = registry.value(RegistryRoot::local_machine, key, GOG_NAME_VALUE, view);
            // This is a prefix match, so any gameName that begins with the game's name counts,
            // including one with words added after it.
            if (!name || name->compare(0, GOG_GAME_NAME.size(), GOG_GAME_NAME) != 0) continue;
            if (auto found = directory_at(registry, registry.value(RegistryRoot::local_machine, key, GOG_PATH_VALUE, view)))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> steam_directory(const RegistryAccess& registry)
{
    // Candidates in order: the current user's Steam folder, read in the 64-bit view only, then the
    // machine's in each view. The first one that yields a game wins.
    std::vector<std::optional<std::string>> folders = {
        registry.value(RegistryRoot::current_user, STEAM_USER_KEY, STEAM_USER_VALUE, RegistryView::bits_64)};
    for (RegistryView view : BOTH_VIEWS)
        folders.push_back(registry.value(RegistryRoot::local_machine, STEAM_MACHINE_KEY, STEAM_MACHINE_VALUE, view));
    for (const std::optional<std::string>& folder : folders) {
        // Candidates that fail usable are skipped without mapping.
        if (!usable(folder)) continue;
        const std::string game = steam_game_directory(*folder, registry.local_path);
        if (!game.empty()) return game;
    }
    return std::nullopt;
}

}  // namespace

std::string steam_game_directory(const std::string& steam_folder,
                                 const std::function<std::string(const std::string&)>& local_path)
{
    // A Steam folder that maps to nothing ends the search before any file is read.
    const std::string steam = local_path(steam_folder);
    if (steam.empty()) return std::string();
    std::string vdf;
    const std::string vdf_path = local_path(steam_folder + "\\steamapps\\libraryfolders.vdf");
    // A missing or unreadable libraryfolders.vdf gives the parser empty text, so only the Steam
    // folder appended below is searched.
    std::vector<std::string> libraries = steam_library_paths(!vdf_path.empty() && read_file(vdf_path, vdf) ? vdf : "");
    // The Steam folder is always a library; the file lists it too in its current form.
    libraries.push_back(steam_folder);
    std::vector<std::string> looked_at;
    for (const std::string& library : libraries) {
        const std::string local_library = local_path(library);
        if (local_library.empty()) continue;
        bool seen = false;
        // Libraries are compared by their mapped paths without regard to ASCII case. A library
        // listed twice, such as the Steam folder named by the file and appended here, is searched
        // once.
        for (const std::string& earlier : looked_at) seen = seen || same_ignoring_ascii_case(earlier, local_library);
        if (seen) continue;
        looked_at.push_back(local_library);
        std::string manifest;
        const std::string manifest_path = local_path(library + "\\steamapps\\appmanifest_" + STEAM_APP_ID + ".acf");
        // A library without this game's manifest is passed over.
        if (manifest_path.empty() || !read_file(manifest_path, manifest)) continue;
        const std::optional<std::string> folder = steam_install_folder(manifest);
        if (!folder) continue;
        // The install directory is the folder the manifest names under steamapps\common.
        const std::string game = local_path(library + "\\steamapps\\common\\" + *folder);
        if (!game.empty() && game.size() <= MAX_GAME_PATH && directory_exists(game)) return game;
    }
    return std::string();
}

RegistryAccess system_registry()
{
    // Paths are converted to native form and then matched to an existing path in any letter case.
    return {registry_value, registry_subkeys,
            [](const std::string& path) { return existing_path_ignoring_case(native_path(path)); }};
}

std::optional<FoundGame> find_registered_game(const RegistryAccess& registry)
{
    // The game key comes first: when it yields a directory, GOG and Steam are never read.
    if (auto directory = game_key_directory(registry)) return FoundGame{*directory, GameSource::game_key};
    if (auto directory = gog_directory(registry)) return FoundGame{*directory, GameSource::gog};
    if (auto directory = steam_directory(registry)) return FoundGame{*directory, GameSource::steam};
    return std::nullopt;
}

std::string registry_game_directory()
{
    const std::optional<FoundGame> found = find_registered_game(system_registry());
    // The source is dropped; only the directory is returned.
    return found ? found->directory : std::string();
}
