// An item record, for example (CR LF line ends; "..." stands for more lines of the same kind):
//
//   ; Simmerlok item record: what one item added to this game (see docs/item_records.md).
//   [item]
//   name = Tasty Bun
//   id = tasty_bun
//   when = 2026-12-12 15:40:07
//   order = 3
//   how = installed
//
//   [items_ltx]
//   |
//   |
//   |;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;
//   ...
//   |hud = wpn_vodka_hud
//   |
//
//   [string_table]
//   file = \gamedata\config\text\eng\string_table_enc_equipment.xml
//   dropped = %0D%0A
//   |	<string id="enc_equipment_food_tasty_bun">
//   ...
//
//   [trader_1]
//   file = \gamedata\config\misc\trade_barman.ltx
//   list = [barman_generic_buy]
//   line = tasty_bun = 0.3, 0.1
//
//   [attachment_1]
//   file = \gamedata\textures\ui\ui_icon_equipment.dds
//   size = 4096
//   sha256 = 3f0a...
//   previous_size = 2048
//   previous_sha256 = 9b1c...
//
// Added text is a run of "|" lines, one per line of the text, joined by CR LF (a text that ends in
// CR LF ends in an empty "|" line). In "|" lines and values, "%", bytes below 0x20 other than tab
// and a blank or tab at the end are written as "%XX", so that no byte is lost and an editor that
// trims lines cannot change the record; every other byte is itself. An attachment without
// previous_size replaced nothing.
#include "gamedata/item_record.h"

#include "gamedata/game_language.h"
#include "platform/ascii.h"
#include "model/text_lines.h"
#include "platform/sha256.h"

#include <cstdlib>
#include <map>
#include <tuple>

static const char* const CRLF = "\r\n";
static const char* const HEX = "0123456789ABCDEF";

// Works byte by byte so that no byte is lost: "a%b " becomes "a%25b%20", since "%" is 0x25 and the
// final blank is 0x20. CR becomes "%0D", while a tab or blank inside the text and bytes from 0x80
// up (compared unsigned) stay as they are.
static std::string escape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        bool last_blank = i + 1 == text.size() && (byte == ' ' || byte == '\t');
        if (byte == '%' || (byte < 0x20 && byte != '\t') || last_blank) {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out += text[i];
        }
    }
    return out;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes escape. Gives nothing when a "%" lacks two hex digits after it, as in a trailing "%4" or
// in "%G1". Lowercase hex is accepted too.
static std::optional<std::string> unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// An empty value leaves "key = " with a trailing blank, which read_sections also accepts when an
// editor has trimmed it.
static void add_value(std::string& text, const char* key, const std::string& value)
{
    text += std::string(key) + " = " + escape(value) + CRLF;
}

// Writes one "|" line per CR LF separated piece: "a\r\nb\r\n" gives "|a", "|b" and an empty "|",
// and an empty text gives one empty "|". joined_lines puts the same pieces back together.
static void add_lines(std::string& text, const std::string& added)
{
    for (size_t start = 0;;) {
        size_t end = added.find(CRLF, start);
        text += "|" + escape(added.substr(start, end == std::string::npos ? std::string::npos : end - start)) + CRLF;
        if (end == std::string::npos) return;
        start = end + 2;
    }
}

// Sections are written in a fixed order, each after a blank line, and only when they hold
// something. An empty block writes no [items_ltx], and an empty entry writes no [string_table],
// with its file and dropped left out too. Traders and attachments are numbered from 1 in vector
// order.
std::string item_record_text(const ItemRecord& record)
{
    std::string text = std::string("; Simmerlok item record: what one item added to this game (see docs/item_records.md).") + CRLF;
    text += std::string("[item]") + CRLF;
    add_value(text, "name", record.name);
    add_value(text, "id", record.id);
    add_value(text, "when", record.when);
    add_value(text, "order", std::to_string(record.order));
    add_value(text, "how", record.how);
    if (!record.items_ltx_block.empty()) {
        text += std::string(CRLF) + "[items_ltx]" + CRLF;
        add_lines(text, record.items_ltx_block);
    }
    if (!record.string_table_entry.empty()) {
        text += std::string(CRLF) + "[string_table]" + CRLF;
        add_value(text, "file", record.string_table_file);
        add_value(text, "dropped", record.string_table_dropped);
        add_lines(text, record.string_table_entry);
    }
    for (size_t i = 0; i < record.trader_lines.size(); ++i) {
        const TraderLineRecord& trader = record.trader_lines[i];
        text += std::string(CRLF) + "[trader_" + std::to_string(i + 1) + "]" + CRLF;
        add_value(text, "file", trader.relative_path);
        add_value(text, "list", trader.list);
        add_value(text, "line", trader.line);
    }
    for (size_t i = 0; i < record.attachments.size(); ++i) {
        const AttachmentRecord& attachment = record.attachments[i];
        text += std::string(CRLF) + "[attachment_" + std::to_string(i + 1) + "]" + CRLF;
        add_value(text, "file", attachment.relative_path);
        add_value(text, "size", std::to_string(attachment.size));
        add_value(text, "sha256", attachment.sha256);
        if (const std::optional<IconCells>& cells = attachment.merged_cells)
            add_value(text, "cells", std::to_string(cells->column) + " " + std::to_string(cells->row) + " " +
                                         std::to_string(cells->width) + " " + std::to_string(cells->height));
        // The previous_* keys are written only when a file was replaced; their absence is how the
        // reader knows nothing was.
        if (attachment.replaced) {
            add_value(text, "previous_size", std::to_string(attachment.previous_size));
            add_value(text, "previous_sha256", attachment.previous_sha256);
        }
        if (!attachment.archived_sha256.empty()) {
            add_value(text, "archived_sha256", attachment.archived_sha256);
        }
    }
    return text;
}

// One section of the text as read: its keys and its "|" lines, both unescaped.
struct RecordSection {
    std::map<std::string, std::string> values;
    std::vector<std::string> lines;
};

// Splits the text into titled sections in file order, skipping empty and ";" lines. Any line it
// cannot place makes the whole text unreadable rather than being skipped.
static std::optional<std::vector<std::pair<std::string, RecordSection>>> read_sections(const std::string& text)
{
    std::vector<std::pair<std::string, RecordSection>> sections;
    for (const std::string& line : split_lines(text)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']') return std::nullopt;
            // The title is the text between the brackets: "[trader_1]" gives "trader_1". Repeated
            // titles each get their own entry.
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // A key or "|" line before the first header has no section to go into.
        if (sections.empty()) return std::nullopt;
        RecordSection& section = sections.back().second;
        std::optional<std::string> content;
        if (line[0] == '|') {
            content = unescape(line.substr(1));
            if (!content) return std::nullopt;
            section.lines.push_back(*content);
            continue;
        }
        // "key = value"; an editor may have trimmed the blank after "=" of an empty value.
        size_t equals = line.find(" =");
        if (equals == std::string::npos) return std::nullopt;
        // The key ends at the first " =", so a key cannot hold one. The value starts after " = ",
        // or after " =" when trimmed: "dropped =" gives an empty value.
        size_t value_start = equals + 2 + (line.compare(equals, 3, " = ") == 0 ? 1 : 0);
        if (!(content = unescape(line.substr(value_start)))) return std::nullopt;
        // A repeated key keeps its last value.
        section.values[line.substr(0, equals)] = *content;
    }
    return sections;
}

static std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    // Lines are joined with CR LF between them, not after the last: ["a", "b", ""] gives
    // "a\r\nb\r\n".
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? CRLF : "") + lines[i];
    return text;
}

static std::optional<std::string> required(const RecordSection& section, const char* key)
{
    auto found = section.values.find(key);
    if (found == section.values.end()) return std::nullopt;
    return found->second;
}

static std::optional<uint64_t> required_number(const RecordSection& section, const char* key)
{
    std::optional<std::string> text = required(section, key);
    // Only plain decimal digits, at least one, are accepted: "", "-1" and "1e3" are refused, and
    // "007" reads as 7.
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoull(text->c_str(), nullptr, 10);
}

// "<column> <row> <width> <height>", four whole numbers.
static std::optional<IconCells> icon_cells_value(const std::string& text)
{
    // Each number has at most 9 digits, so it is at most 999999999, which fits in uint32_t.
    uint32_t numbers[4];
    size_t at = 0;
    for (uint32_t& number : numbers) {
        if (at > text.size()) return std::nullopt;
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string digits = text.substr(at, end - at);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        number = static_cast<uint32_t>(std::stoul(digits));
        at = end + 1;
    }
    // Trace "3 4 1 2": each number ends at a blank or at the text's end, and at moves one past
    // that point, so after the fourth number at is 8, which is size + 1. A trailing blank, a
    // doubled blank, fewer than four numbers or a fifth number all fail.
    if (at != text.size() + 1) return std::nullopt;
    return IconCells{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<ItemRecord> parse_item_record(const std::string& text)
{
    auto sections = read_sections(text);
    // The first section must be [item]; an empty or headerless text fails.
    if (!sections || sections->empty() || sections->front().first != "item") return std::nullopt;
    ItemRecord record;
    const RecordSection& item = sections->front().second;
    auto name = required(item, "name"), id = required(item, "id"), when = required(item, "when"),
         how = required(item, "how");
    // how must be exactly HOW_COOKED or HOW_INSTALLED. Other keys in [item] are ignored.
    if (!name || !id || !when || !how || (*how != HOW_COOKED && *how != HOW_INSTALLED)) return std::nullopt;
    record.name = *name, record.id = *id, record.when = *when, record.how = *how;
    if (item.values.count("order")) {  // records written before it was kept have none
        // An order key that is present but empty or not all digits rejects the record, whereas a
        // missing one leaves 0.
        std::optional<uint64_t> order = required_number(item, "order");
        if (!order) return std::nullopt;
        record.order = *order;
    }

    for (size_t i = 1; i < sections->size(); ++i) {
        const std::string& title = (*sections)[i].first;
        const RecordSection& section = (*sections)[i].second;
        // A second [items_ltx] or [string_table] replaces what the first one gave.
        if (title == "items_ltx") {
            record.items_ltx_block = joined_lines(section.lines);
        } else if (title == "string_table") {
            // Records written before the game's language was looked at name no file: theirs was English.
            auto file = section.values.count("file") ? required(section, "file") : string_table_path(DEFAULT_LANGUAGE);
            auto dropped = required(section, "dropped");
            // dropped may be empty but must be present. The file, whether given or the default,
            // must be a path that string_table_language recognises.
            if (!dropped || !string_table_language(*file)) return std::nullopt;
            record.string_table_file = *file;
            record.string_table_entry = joined_lines(section.lines);
            record.string_table_dropped = *dropped;
        } else if (starts_with(title, "trader_")) {
            auto file = required(section, "file"), list = required(section, "list"), line = required(section, "line");
            if (!file || !list || !line) return std::nullopt;
            record.trader_lines.push_back({*file, *list, *line});
        } else if (starts_with(title, "attachment_")) {
            AttachmentRecord attachment;
            auto file = required(section, "file"), sha256 = required(section, "sha256");
            auto size = required_number(section, "size");
            if (!file || !sha256 || !size) return std::nullopt;
            attachment.relative_path = *file, attachment.sha256 = *sha256, attachment.size = *size;
            if (section.values.count("previous_size")) {
                auto previous_size = required_number(section, "previous_size");
                auto previous_sha256 = required(section, "previous_sha256");
                // When previous_size is present, previous_sha256 is required as well. Without
                // previous_size, the attachment counts as having replaced nothing.
                if (!previous_size || !previous_sha256) return std::nullopt;
                attachment.replaced = true;
                attachment.previous_size = *previous_size, attachment.previous_sha256 = *previous_sha256;
            }
            if (section.values.count("cells")) {  // the kept units are needed to take the icon out
                // cells are accepted only on a replaced attachment, and archived_sha256 is read
                // only alongside cells.
                if (!attachment.replaced || !(attachment.merged_cells = icon_cells_value(section.values.at("cells"))))
                    return std::nullopt;
                if (section.values.count("archived_sha256")) attachment.archived_sha256 = section.values.at("archived_sha256");
            }
            record.attachments.push_back(attachment);
        } else {
            return std::nullopt;
        }
    }
    return record;
}

// Each byte, not each character, is mapped into the stem, stopping at 32: "Tasty Bun" gives
// "-asty--un", because upper case and blanks become "-". The hash part is taken over the whole id,
// including bytes past the 32 kept. An empty id gives "-" followed by the hash.
std::string record_relative_path(const std::string& id)
{
    std::string stem;
    for (size_t i = 0; i < id.size() && stem.size() < 32; ++i) {
        char c = id[i];
        bool safe = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        stem += safe ? c : '-';
    }
    return std::string(RECORDS_DIRECTORY) + "\\" + stem + "-" + sha256_hex(id).substr(0, 12) + ".ltx";
}

std::string previous_bytes_relative_path(const std::string& record_path, size_t index)
{
    // Drops the last four characters, which are taken to be ".ltx": "...\x-abc.ltx" with index 2
    // gives "...\x-abc.previous2".
    return record_path.substr(0, record_path.size() - 4) + ".previous" + std::to_string(index);
}

std::string original_relative_path(const std::string& configuration_path)
{
    // configuration_path must contain a backslash, and name keeps it:
    // "\gamedata\config\misc\trade_barman.ltx" gives "\trade_barman.ltx".
    const std::string name = configuration_path.substr(configuration_path.rfind('\\'));
    // Every language's string table has the same name: one of another language than English keeps
    // its language's folder (English keeps the flat name stores have always used).
    const std::optional<std::string> language = string_table_language(configuration_path);
    // A language equal to DEFAULT_LANGUAGE ignoring ASCII case, or a path that names no language,
    // keeps the flat ORIGINALS_DIRECTORY + name. Any other language puts "\<language>" between the
    // two.
    if (language && !same_ignoring_ascii_case(*language, DEFAULT_LANGUAGE))
        return std::string(ORIGINALS_DIRECTORY) + "\\" + *language + name;
    return std::string(ORIGINALS_DIRECTORY) + name;
}

std::string record_list_line(const ItemRecord& record)
{
    // The first 16 characters of "yyyy-mm-dd hh:mm:ss" drop the seconds, giving "Tasty Bun
    // (installed yyyy-mm-dd hh:mm)".
    return record.name + " (" + record.how + " " + record.when.substr(0, 16) + ")";
}

bool listed_before(const ItemRecord& a, const ItemRecord& b)
{
    // Returns true when a comes first. Swapping a and b in the when and order places sorts those
    // two descending: the later time string first and, within one second, the larger order. Names
    // then go in ascending byte order. The fixed yyyy-mm-dd hh:mm:ss form makes string order match
    // time order.
    return std::tie(b.when, b.order, a.name) < std::tie(a.when, a.order, b.name);
}
