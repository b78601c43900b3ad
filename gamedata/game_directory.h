// The game directory and the fixed paths under it. Every game file is named by a path relative to
// the game directory that begins with a backslash; nothing adds or removes separators.
#pragma once

#include "model/model_paths.h"  // MESHES_DIRECTORY

#include "platform/os.h"

#include <optional>
#include <string>
#include <vector>

constexpr const char* ITEMS_LTX = "\\gamedata\\config\\misc\\items.ltx";
constexpr const char* TRADE_BARMAN_LTX = "\\gamedata\\config\\misc\\trade_barman.ltx";
constexpr const char* TRADE_ECOLOG_LTX = "\\gamedata\\config\\misc\\trade_ecolog.ltx";
constexpr const char* TRADE_FREEDOM_LTX = "\\gamedata\\config\\misc\\trade_freedom.ltx";
constexpr const char* TRADE_DOLG_LTX = "\\gamedata\\config\\misc\\trade_dolg.ltx";
constexpr const char* SYSTEM_LTX = "\\gamedata\\config\\system.ltx";  // the root of the game's configuration
constexpr const char* ICON_SHEET_DDS = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";

// The language of a game that does not set one (game_language.h).
constexpr const char* DEFAULT_LANGUAGE = "eng";

// "\gamedata\config\text\<language>", where the game reads the text of that language (game_language.h).
std::string text_directory(const std::string& language);

// "\gamedata\config\text\<language>\string_table_enc_equipment.xml", where items' texts go.
std::string string_table_path(const std::string& language);

// The five configuration directories of a game whose text is in language, parents first.
std::vector<std::string> game_directories(const std::string& language);

// What the commands, Check Game and the command line say when the game directory names no directory.
constexpr const char* INSTALL_DIRECTORY_MISSING = "The install directory does not exist.";

// The directory the installer offers when the registry gives none.
constexpr const char* PLACEHOLDER_GAME_DIRECTORY = "C:\\Program Files\\stalker-path-here";

// The folder a player gave as the game (the one that holds gamedata), which finds the game's files
// under it as the game finds them.
class GameDirectory {
public:
    GameDirectory() = default;  // none: it does not exist and holds nothing
    // Implicit, as a path's is: the programs, the command line and the tests name a game by its folder.
    GameDirectory(std::string path) : path_(std::move(path)) {}
    GameDirectory(const char* path) : path_(path) {}

    const std::string& path() const { return path_; }

    // True when the path names a folder that exists (a file there is none). An empty one never
    // does: joined with "\gamedata..." it would name the root of the current drive.
    bool exists() const;

    // Why it cannot be taken as the game: INSTALL_DIRECTORY_MISSING when no folder is there, or, for
    // the game's own gamedata folder given in its place (named gamedata in any case, and holding no
    // gamedata folder itself), "'<dir>' is the game's gamedata folder: give the game folder that holds
    // it. Nothing was changed."; nothing when it can be.
    std::optional<std::string> refusal() const;

    // The full path of a game file in this system's form, found as the game finds it: in any letter
    // case on every system (path_under). For a path whose length the caller has checked (fits).
    std::string file(const std::string& relative_path) const;

    // The same, or nothing when it would be longer than MAX_GAME_PATH characters (a longer path is
    // refused, never cut into another one).
    std::optional<std::string> file_within_limit(const std::string& relative_path) const;

    // The same, and nothing when the directory itself is missing.
    std::optional<std::string> file_in_existing_directory(const std::string& relative_path) const;

    // True when anything, a file or a directory, is at the relative path. False for a path longer
    // than MAX_GAME_PATH and for an empty or missing game directory.
    bool holds(const std::string& relative_path) const;

    // True when every configuration file of a game whose text is in language fits under it within
    // MAX_GAME_PATH characters. Cook and Install check this before they write anything.
    bool fits(const std::string& language) const;

private:
    std::string path_;
};

