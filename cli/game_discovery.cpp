/*
 * Finds the game directory for the commands by trying sources in order: the --game value, then
 * SIMMERLOK_GAME, then platform-specific places. On Windows, find_registered_game searches the
 * system registry. Elsewhere, the same search runs over a Wine prefix's registry, followed by the
 * native Steam folders under HOME. The first source that yields a directory wins and is reported
 * with a short label; when none does, message says how to name one. find_game_directory drops the
 * label for callers that need only the path.
 */
#include "game_discovery.h"

#include "gamedata/game_discovery.h"
#include "platform/os.h"
#include "wine_registry.h"

#include <cstdlib>

namespace {

std::string environment(const char* name)
{
    // An unset variable and one set to an empty value both come back empty, so an empty
    // SIMMERLOK_GAME falls through to the next source.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// game_key takes the caller's label because the same key is read either from the system registry
// or from a Wine prefix.
std::string source_name(GameSource source, const char* game_key_name)
{
    switch (source) {
    case GameSource::game_key:
        return game_key_name;
    case GameSource::gog:
        return "GOG";
    case GameSource::steam:
        break;
    }
    return "Steam";
}

}  // namespace

std::vector<std::string> linux_steam_folders(const std::string& home)
{
    return {home + "/.steam/steam", home + "/.local/share/Steam", home + "/.steam/debian-installation",
            home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam", home + "/snap/steam/common/.local/share/Steam"};
}

std::optional<LocatedGame> locate_game(const std::optional<std::string>& option, std::string& message)
{
    // The --game value is returned as given, without any check here; callers such as game_command
    // test it with not_a_game.
    if (option) return LocatedGame{*option, "--game"};
    const std::string from_environment = environment("SIMMERLOK_GAME");
    if (!from_environment.empty()) return LocatedGame{from_environment, "SIMMERLOK_GAME"};
#ifdef _WIN32
    if (auto found = find_registered_game(system_registry()))
        return LocatedGame{found->directory, source_name(found->source, "registry")};
    message = "No game directory: neither the game's registry value InstallPath (HKEY_LOCAL_MACHINE\\Software\\GSC "
              "Game World\\STALKER-SHOC) nor GOG's or Steam's records name one. Give one with --game DIR or the "
              "environment variable SIMMERLOK_GAME.";
#else
    std::string prefix = environment("WINEPREFIX");
    // With both WINEPREFIX and HOME unset or empty, this becomes /.wine.
    if (prefix.empty()) prefix = environment("HOME") + "/.wine";
    if (auto found = find_registered_game(wine_prefix_registry(prefix)))
        return LocatedGame{found->directory, source_name(found->source, "Wine prefix")};
    // Each candidate path is made native and looked up ignoring case before it counts as found.
    const auto linux_path = [](const std::string& path) { return existing_path_ignoring_case(native_path(path)); };
    for (const std::string& folder : linux_steam_folders(environment("HOME"))) {
        const std::string game = steam_game_directory(folder, linux_path);
        if (!game.empty()) return LocatedGame{game, "Steam"};
    }
    message = "No game directory: the Wine prefix " + prefix +
              " (WINEPREFIX, default ~/.wine) holds no InstallPath for the game nor GOG's or Steam's records "
              "of it, and no Steam folder under the home directory holds it. Give one with --game DIR or the "
              "environment variable SIMMERLOK_GAME, or point WINEPREFIX at the game's prefix "
              "(for Proton: .../steamapps/compatdata/<app id>/pfx).";
#endif
    // message is set only when nothing is found; a successful search leaves it untouched.
    return std::nullopt;
}

std::optional<GameDirectory> find_game_directory(const std::optional<std::string>& option, std::string& message)
{
    std::optional<LocatedGame> found = locate_game(option, message);
    if (!found) return std::nullopt;
    return found->directory;
}
