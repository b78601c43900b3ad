// Where a game is installed, as the registry and the stores' own records tell: the game's own
// InstallPath, then GOG's key, then Steam's libraries. The editor, the installer and simmerlok-cli
// all ask in this one order; the keys are named here and nowhere else.
#pragma once

#include "platform/os.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game's own key, which its installer writes (in the 32-bit view on 64-bit Windows).
constexpr const char* GAME_KEY = "Software\\GSC Game World\\STALKER-SHOC";
constexpr const char* GAME_KEY_VALUE = "InstallPath";

// How a game directory was found.
enum class GameSource { game_key, gog, steam };

struct FoundGame {
    std::string directory;
    GameSource source;
};

// Registry values, and the paths in them as this system reaches them. The programs read this
// system's registry; simmerlok-cli on Linux reads a Wine prefix's registry files and maps the Windows
// paths into the prefix.
struct RegistryAccess {
    std::function<std::optional<std::string>(RegistryRoot, const std::string& key, const std::string& name,
                                             RegistryView)>
        value;
    std::function<std::vector<std::string>(RegistryRoot, const std::string& key, RegistryView)> subkeys;
    // A path the registry or Steam's files give, as an existing path of this system; empty when
    // nothing is there.
    std::function<std::string(const std::string&)> local_path;
};

// This system's registry, its paths taken as they are (Steam's forward slashes made backslashes on
// Windows; components matched without regard to case on POSIX).
RegistryAccess system_registry();

// The first of: the game's InstallPath when anything exists there (64-bit view, then 32-bit); GOG's
// game key, then any other GOG key whose gameName is the game's; the game in Steam's libraries. A
// value longer than MAX_GAME_PATH or naming no directory (GOG, Steam) passes to the next candidate.
std::optional<FoundGame> find_registered_game(const RegistryAccess& registry);

// The game in the libraries of the Steam folder steam_folder (a path local_path takes); empty when
// none holds it.
std::string steam_game_directory(const std::string& steam_folder,
                                 const std::function<std::string(const std::string&)>& local_path);

// The registered game's directory in this system's registry, else empty. Shared by the editor's
// resolve step and the installer's detection.
std::string registry_game_directory();
