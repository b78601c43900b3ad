/*
 * Loads the string tables that [string_table] names and checks each file as the game reads it.
 * load_string_tables finds the language, then reads the listed files in order; check_string_table
 * reports long lines and, by text mode, undecoded entities or the first bad UTF-8 sequence;
 * collect_ids_with_text records which ids have text. One text mode variable passes from file to
 * file, so an undeclared file is checked in the mode of the file before it.
 */
#include "check/string_tables.h"

#include "gamedata/game_language.h"
#include "model/text_lines.h"

#include <optional>

namespace {

enum class TextMode { windows_1251, utf_8 };

constexpr const char* EXACT_1251_DECLARATION = "encoding=\"windows-1251\"";

// The mode the file's own declaration asks for; nothing when it has none.
std::optional<TextMode> declared_mode(std::string_view xml)
{
    // The declaration counts only if no tag precedes it; then just the exact text
    // encoding="windows-1251" gives windows-1251, and any other, even encoding='windows-1251' in
    // single quotes, gives UTF-8. Without "?>" the rest of the bytes is searched.
    const size_t start = xml.find("<?xml");
    if (start == std::string_view::npos || xml.substr(0, start).find('<') != std::string_view::npos) return std::nullopt;
    const size_t end = xml.find("?>", start);
    const std::string_view declaration = xml.substr(start, end == std::string_view::npos ? end : end - start);
    return declaration.find(EXACT_1251_DECLARATION) != std::string_view::npos ? TextMode::windows_1251 : TextMode::utf_8;
}

// The length of the UTF-8 sequence at the start of text, or 0 when it is not one.
size_t utf_8_sequence_length(std::string_view text)
{
    // The caller passes non-empty text. Leads 0xC0 and 0xC1, those from 0xF5, and continuation
    // bytes 0x80 to 0xBF give 0; Б, bytes D0 91, has a lead in 0xC2 to 0xDF and a continuation
    // byte, so its length is 2.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    size_t length;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    const unsigned char second = static_cast<unsigned char>(text[1]);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // a surrogate
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
    return length;
}

// The entity at the start of text ("&amp;", "&#1041;", "&#x411;"), or empty.
std::string_view entity_at(std::string_view text)
{
    // text begins with the '&' the caller found. Named entities take letters and digits, decimal
    // ones digits, hexadecimal ones digits and a to f; at least one must follow, closed by ';':
    // "&#xg;" gives empty, "&#x411;" all seven characters.
    size_t i = 1;
    const bool numeric = i < text.size() && text[i] == '#';
    if (numeric) ++i;
    const bool hex = numeric && i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t first = i;
    while (i < text.size()) {
        const char c = text[i];
        const bool fits = (c >= '0' && c <= '9') ||
                          ((!numeric || hex) && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) ||
                          (!numeric && ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z')));
        if (!fits) break;
        ++i;
    }
    if (i == first || i >= text.size() || text[i] != ';') return {};
    return text.substr(0, i + 1);
}

void check_string_table(const std::string& path, std::string_view xml, TextMode& mode, FindingList& findings)
{
    const std::optional<TextMode> declared = declared_mode(xml);
    // mode belongs to the caller and outlives this file, so a declaration here also sets the mode
    // for the undeclared files after it.
    if (declared) mode = *declared;
    bool utf_8_fault_found = false;
    for_each_line(xml, [&](size_t number, std::string_view line) {
        if (line.size() > LONGEST_LTX_LINE)
            findings.add(Severity::error, path, number,
                         "Line of " + std::to_string(line.size()) + " bytes: the game reads lines of at most 4094 bytes.");
        if (mode == TextMode::windows_1251) {
            // Only the first entity of a line is reported; an '&' that begins no entity is passed
            // over.
            for (size_t at = line.find('&'); at != std::string_view::npos; at = line.find('&', at + 1)) {
                const std::string_view entity = entity_at(line.substr(at));
                if (entity.empty()) continue;
                findings.add(Severity::warning, path, number,
                             "The game shows '" + std::string(entity) +
                                 "' as it is written: a string table declared windows-1251 is read without decoding entities.");
                break;
            }
        } else if (!utf_8_fault_found) {
            for (size_t at = 0; at < line.size();) {
                const size_t length = utf_8_sequence_length(line.substr(at));
                if (length == 0) {
                    // Without a declaration of its own the file inherits the mode, which is less certain.
                    findings.add(declared ? Severity::error : Severity::warning, path, number,
                                 "Prohibitive character in UTF-8 encoding" +
                                     std::string(declared ? "." : ": the file has no declaration and is read as UTF-8 after the file before it."));
                    utf_8_fault_found = true;
                    break;
                }
                at += length;
            }
        }
    });
}

}  // namespace

void collect_ids_with_text(std::string_view xml, std::unordered_set<std::string>& ids)
{
    for (size_t at = xml.find("<string"); at != std::string_view::npos; at = xml.find("<string", at + 1)) {
        const size_t tag_end = xml.find('>', at);
        if (tag_end == std::string_view::npos) return;
        const std::string_view tag = xml.substr(at, tag_end - at);
        if (tag.size() > 7 && tag[7] != ' ' && tag[7] != '\t' && tag[7] != '\r' && tag[7] != '\n') continue;  // <string_table>
        const size_t id_at = tag.find("id=\"");
        if (id_at == std::string_view::npos) continue;
        const size_t id_end = tag.find('"', id_at + 4);
        if (id_end == std::string_view::npos) continue;
        const std::string id(tag.substr(id_at + 4, id_end - id_at - 4));
        const size_t close = xml.find("</string>", tag_end);
        // The body runs from the tag's '>' to the next "</string>", or to the end of the bytes
        // when none follows.
        const std::string_view body = xml.substr(tag_end + 1, close == std::string_view::npos ? close : close - tag_end - 1);
        const size_t text_open = body.find("<text>");
        const size_t text_close = body.find("</text>");
        // Text must hold at least one character: in "<text></text>" close is open + 6, so the id
        // counts as having none and is removed.
        const bool has_text = text_open != std::string_view::npos && text_close != std::string_view::npos &&
                              text_close > text_open + 6;
        if (has_text) ids.insert(id);
        else ids.erase(id);  // a later file's entry wins
    }
}

StringTables load_string_tables(const GameFileReader& files, const LtxConfiguration& configuration, FindingList& findings)
{
    StringTables tables;
    const LtxSection* section = configuration.section("string_table");
    if (section == nullptr) return tables;
    std::string localization;
    const GameLanguage language =
        language_of(files.read(LOCALIZATION_LTX, localization) ? std::optional<std::string>(localization) : std::nullopt,
                    finding_file(LOCALIZATION_LTX));
    // A refused language returns with listed still false; the warning points at the section's
    // language key when it has one, else at the first line of the localization file.
    if (language.refusal) {
        // The game may read such a folder; the commands refuse it, and the texts are not looked for.
        const LtxKey* key = find_key(*section, "language");
        findings.add(Severity::warning, key ? configuration.files[key->file] : LOCALIZATION_LTX, key ? key->line : 1,
                     "The language '" + *localization_language(localization) +
                         "' is not a plain folder name (letters, digits and '_', at most 16): Cook, Install and Reset "
                         "refuse this game.");
        return tables;
    }
    tables.listed = true;
    tables.language = language.name;
    const LtxKey* names = find_key(*section, "files");
    if (names == nullptr) return tables;
    const std::string list = ltx_value(names->value);
    TextMode mode = TextMode::utf_8;
    size_t start = 0;
    // Using <= lets the name after the last comma be read; empty names, from ",," or a trailing
    // comma, are skipped. With language eng and "st_items,st_dialogs",
    // \gamedata\config\text\eng\st_items.xml is read, then st_dialogs.xml.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        const std::string path = "\\gamedata\\config\\text\\" + tables.language + "\\" + name + ".xml";
        std::string xml;
        // A missing file is reported at the files key's line, and the rest of the list is still
        // read.
        if (!files.read(path, xml)) {
            findings.add(Severity::error, configuration.files[names->file], names->line,
                         "string table xml file not found: '" + finding_file(path) + "'.");
            continue;
        }
        check_string_table(path, xml, mode, findings);
        collect_ids_with_text(xml, tables.ids_with_text);
    }
    return tables;
}
