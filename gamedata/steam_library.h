// Steam's records of where it installed a game: steamapps\libraryfolders.vdf lists the libraries,
// steamapps\appmanifest_<id>.acf in a library names the game's folder under steamapps\common.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's Steam application id.
constexpr const char* STEAM_APP_ID = "4500";

// The library paths of a libraryfolders.vdf, those whose "apps" hold the game first, then the others
// in the file's order. Both forms: the current one ("libraryfolders" { "0" { "path" "..." "apps"
// {...} } }) and the older one with the paths directly under "LibraryFolders". Empty for a file that
// cannot be read whole.
std::vector<std::string> steam_library_paths(std::string_view library_folders_vdf);

// The game's folder name under steamapps\common from its appmanifest: "installdir" of "AppState",
// when it is one plain folder name (no separator, not "." or ".."); nothing otherwise.
std::optional<std::string> steam_install_folder(std::string_view app_manifest);
