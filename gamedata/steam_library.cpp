/*
 * Reads Steam's key-value files to find where the game may be installed. steam_library_paths
 * parses libraryfolders.vdf and walks the numbered entries under "libraryfolders". It gathers
 * their paths into two lists, so that libraries whose "apps" block lists STEAM_APP_ID come first.
 * steam_install_folder takes "installdir" from an app manifest and accepts it only as a single
 * folder name.
 */
#include "gamedata/steam_library.h"

#include "gamedata/key_values.h"

#include <cctype>

namespace {

bool holds_the_game(const KeyValue& library)
{
    const KeyValue* apps = find_key(library.block, "apps");
    return apps && apps->is_block && find_key(apps->block, STEAM_APP_ID);
}

// Entries whose key is a number: the older form's "1" "D:\\Games" or the current form's "0" { ... }.
bool is_numbered(const KeyValue& entry)
{
    if (entry.key.empty()) return false;
    for (char c : entry.key)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::vector<std::string> steam_library_paths(std::string_view library_folders_vdf)
{
    std::vector<std::string> with_game, others;
    const std::optional<std::vector<KeyValue>> file = read_key_values(library_folders_vdf);
    if (!file) return {};
    const KeyValue* root = find_key(*file, "libraryfolders");
    if (!root || !root->is_block) return {};
    for (const KeyValue& entry : root->block) {
        if (!is_numbered(entry)) continue;
        // In the older form the entry's text is the path itself; with no apps block it cannot be
        // known to hold the game, so it goes with the others.
        if (!entry.is_block) {
            if (!entry.text.empty()) others.push_back(entry.text);
            continue;
        }
        const KeyValue* path = find_key(entry.block, "path");
        if (!path || path->is_block || path->text.empty()) continue;
        (holds_the_game(entry) ? with_game : others).push_back(path->text);
    }
    // Libraries that hold the game come first, and each list keeps the file's order.
    with_game.insert(with_game.end(), others.begin(), others.end());
    return with_game;
}

std::optional<std::string> steam_install_folder(std::string_view app_manifest)
{
    const std::optional<std::vector<KeyValue>> file = read_key_values(app_manifest);
    if (!file) return std::nullopt;
    const KeyValue* state = find_key(*file, "AppState");
    if (!state || !state->is_block) return std::nullopt;
    const KeyValue* folder = find_key(state->block, "installdir");
    // A name with a separator or a colon, or "." or "..", is refused, so the result can only name
    // one folder directly under steamapps\common.
    if (!folder || folder->is_block || folder->text.empty() || folder->text == "." || folder->text == ".." ||
        folder->text.find_first_of("\\/:") != std::string::npos)
        return std::nullopt;
    return folder->text;
}
