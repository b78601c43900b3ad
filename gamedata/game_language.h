// The language of the game's text. The game reads its string tables from
// \gamedata\config\text\<language>\, and localization.ltx names the language:
//
//   [string_table]
//   language = rus          ; a comment is not part of the value
//   font_prefix = _cent
//
// A game without the setting (the demo game, a bare directory) reads English. Every command that
// touches the string table takes the language from read_game_language, so that an item's text goes
// where the game looks for it.
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/transaction.h"

#include <optional>
#include <string>
#include <string_view>

struct GameFiles;

constexpr const char* LOCALIZATION_LTX = "\\gamedata\\config\\localization.ltx";
// A language is a plain folder name: letters, digits and "_", at most this many.
constexpr size_t LANGUAGE_LIMIT = 16;

struct GameLanguage {
    std::string name = DEFAULT_LANGUAGE;  // the folder under \gamedata\config\text
    // The setting cannot be used (not a plain folder name): the refusal to show; nothing may be written.
    std::optional<std::string> refusal;
};

// The value of "language" in [string_table] of a localization.ltx text, read as the game reads an
// ltx line: trimmed, cut at ";" (and at "//" before any ";"), the section name in any letter case, a
// later line of the key winning; the value trimmed. Nothing when there is no such line.
std::optional<std::string> localization_language(std::string_view ltx_text);

// True when language can name the text folder: 1 to LANGUAGE_LIMIT letters, digits or "_".
bool is_plain_language(std::string_view language);

// The language set by localization.ltx's bytes (nothing: the game has no such file);
// localization_path, its full path, goes into the refusal.
GameLanguage language_of(const std::optional<std::string>& localization_ltx, const std::string& localization_path);

// The game's language: localization.ltx as the game reads it, loose, else from its archives. A
// failure names an archive that could not be read while localization.ltx is not loose.
std::optional<FileFailure> read_game_language(GameFiles& view, GameLanguage& language);

// The language whose string_table_path relative_path is; nothing when it is none (or not a plain one).
std::optional<std::string> string_table_language(const std::string& relative_path);
