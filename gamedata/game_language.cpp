/*
 * Reads which language the game's text uses and checks that it can name a folder.
 * localization_language scans ltx text for the key. language_of turns that result into a
 * GameLanguage holding the default, the value or a refusal. read_game_language feeds it the bytes
 * the game would read. string_table_language goes the other way, from a string table path back to
 * its language.
 */
#include "gamedata/game_language.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "gamedata/ltx_line.h"
#include "model/text_lines.h"
#include "platform/ascii.h"

std::optional<std::string> localization_language(std::string_view ltx_text)
{
    std::optional<std::string> language;
    bool in_string_table = false;
    for_each_line(ltx_text, [&](size_t, std::string_view raw) {
        const std::string_view line = ltx_line_content(raw);
        if (!line.empty() && line[0] == '[') {
            const size_t closing = line.find(']');
            // Every section header resets the flag, so only keys between [string_table] and the
            // next header count. A header without "]" also ends the section.
            in_string_table = closing != std::string_view::npos &&
                              same_ignoring_ascii_case(line.substr(1, closing - 1), "string_table");
            return;
        }
        const size_t equals = line.find('=');
        // On a line with no "=", substr(0, npos) takes the whole line as the key. A bare
        // "language" line therefore sets an empty value, which is_plain_language refuses. Each
        // match overwrites the previous one.
        if (in_string_table && same_ignoring_ascii_case(ltx_trimmed(line.substr(0, equals)), "language"))
            language = std::string(equals == std::string_view::npos ? "" : ltx_trimmed(line.substr(equals + 1)));
    });
    return language;
}

bool is_plain_language(std::string_view language)
{
    if (language.empty() || language.size() > LANGUAGE_LIMIT) return false;
    for (char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

GameLanguage language_of(const std::optional<std::string>& localization_ltx, const std::string& localization_path)
{
    GameLanguage language;
    const std::optional<std::string> value = localization_ltx ? localization_language(*localization_ltx) : std::nullopt;
    // With no file or no setting, the default name is kept and there is no refusal.
    if (!value) return language;
    if (!is_plain_language(*value)) {
        language.refusal = "The game's language setting in '" + localization_path + "' cannot be used: '" + *value +
                           "'. Nothing was changed.";
        return language;
    }
    language.name = *value;
    return language;
}

std::optional<FileFailure> read_game_language(GameFiles& view, GameLanguage& language)
{
    std::optional<std::string> bytes;
    if (std::optional<FileFailure> failure = read_game_file(view, LOCALIZATION_LTX, bytes)) return failure;
    language = language_of(bytes, view.game_directory.file(LOCALIZATION_LTX));
    return std::nullopt;
}

std::optional<std::string> string_table_language(const std::string& relative_path)
{
    // Both strings come from the same helpers with an empty language. before is
    // "\gamedata\config\text\", and name is the file part with its leading backslash.
    const std::string before = text_directory(""), after = string_table_path("");
    const std::string name = after.substr(before.size());  // "\string_table_enc_equipment.xml"
    // The "<=" check rejects an empty language.
    if (relative_path.size() <= after.size() || relative_path.compare(0, before.size(), before) != 0 ||
        relative_path.compare(relative_path.size() - name.size(), name.size(), name) != 0)
        return std::nullopt;
    // The length is the path's length minus the empty-language path's length, which is the
    // language's own length. For "\gamedata\config\text\rus\string_table_enc_equipment.xml" that
    // gives 3, "rus".
    std::string language = relative_path.substr(before.size(), relative_path.size() - after.size());
    // A nested folder such as "a\b" is cut out whole and refused here because of its backslash.
    if (!is_plain_language(language)) return std::nullopt;
    return language;
}
