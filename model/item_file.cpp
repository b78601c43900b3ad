// An item file is ANSI text with CR LF line ends (a lone LF is read too), two sections, the last line
// ended:
//
//   [item]
//   name = Fresh Bread
//   weight = 0.3
//   cost = 40
//   model = weapons\bred\bred.ogf
//   description = First line\nSecond line
//   grid_width = 1
//   grid_height = 1
//   icon_x = 11
//   icon_y = 9
//
//   [properties]
//   eat_health = 0.05
//   eat_satiety = 0.2
//
// Under [item], each line is a key, "=" and the value; one blank after the "=" belongs to the layout,
// everything after it is the value byte for byte, so leading and trailing blanks survive. All nine
// keys must be there, once each. Only the description has escapes: "\n" is its CR LF line break and
// "\\" a backslash; the model keeps its backslashes as they are. Under [properties], every line is one
// property line as the form builds it, in order. Blank lines are skipped everywhere. Every fault
// (unknown key or section, a missing key, a value over its field's limit, a bad escape) names its line:
// nothing is cut or guessed.
#include "model/item_file.h"
#include "model/windows_1251.h"

#include "model/text_lines.h"

#include "platform/os.h"

#include <vector>

namespace {

constexpr const char* ITEM_HEADER = "[item]";
constexpr const char* PROPERTIES_HEADER = "[properties]";

struct ItemKey {
    const char* key;
    std::string FoodItem::*field;
    size_t limit;
};

// The keys of [item] in the order they are written.
const ItemKey ITEM_KEYS[] = {
    {"name", &FoodItem::name, NAME_LIMIT},
    {"weight", &FoodItem::weight, WEIGHT_LIMIT},
    {"cost", &FoodItem::cost, NUMBER_LIMIT},
    {"model", &FoodItem::model, MODEL_LIMIT},
    {"description", &FoodItem::description, DESCRIPTION_LIMIT},
    {"grid_width", &FoodItem::grid_width, NUMBER_LIMIT},
    {"grid_height", &FoodItem::grid_height, NUMBER_LIMIT},
    {"icon_x", &FoodItem::icon_x, NUMBER_LIMIT},
    {"icon_y", &FoodItem::icon_y, NUMBER_LIMIT},
};
constexpr size_t ITEM_KEY_COUNT = std::size(ITEM_KEYS);

bool is_description(const ItemKey& key) { return key.field == &FoodItem::description; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool holds_line_break(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string escape_description(const std::string& text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            escaped += "\\\\";
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            escaped += "\\n";
            ++i;
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}

// The description a value stands for; false with reason on a backslash that starts no escape.
bool unescape_description(const std::string& value, std::string& text, std::string& reason)
{
    text.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (next == 'n') {
            text += "\r\n";
        } else if (next == '\\') {
            text += '\\';
        } else {
            reason = i + 1 < value.size() ? std::string("bad escape \"\\") + next + "\" in the description"
                                          : "the description ends in a lone backslash";
            return false;
        }
        ++i;
    }
    return true;
}

// A CR LF pair is the description's line break; a CR or LF on its own is something the file cannot hold.
bool has_lone_line_break(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
    }
    return false;
}

std::string over_limit(const char* what, size_t limit)
{
    return std::string(what) + " is longer than " + std::to_string(limit) + " characters";
}

bool is_blank_line(const std::string& line) { return trimmed(line).empty(); }

enum class Section { none, item, properties };

}  // namespace

std::optional<std::string> item_file_refusal(const FoodItem& item)
{
    for (const ItemKey& key : ITEM_KEYS) {
        const std::string& value = item.*key.field;
        if (value.size() > key.limit) return over_limit(key.key, key.limit);
        if (is_description(key) ? has_lone_line_break(value) : holds_line_break(value))
            return std::string(key.key) + " holds a line break" +
                   (is_description(key) ? " that is not CR LF" : "");
    }
    for (const std::string& line : item.properties) {
        if (line.size() > PROPERTY_LINE_LIMIT) return over_limit(("property line \"" + line + "\"").c_str(), PROPERTY_LINE_LIMIT);
        if (holds_line_break(line)) return "a property line holds a line break";
        if (is_blank_line(line)) return "a property line is empty";
        if (line[0] == '[') return "property line \"" + line + "\" begins with \"[\"";
    }
    return std::nullopt;
}

std::string item_file_text(const FoodItem& item)
{
    std::string text = std::string(ITEM_HEADER) + "\r\n";
    for (const ItemKey& key : ITEM_KEYS) {
        const std::string& value = item.*key.field;
        text += std::string(key.key) + " = " + (is_description(key) ? escape_description(value) : value) + "\r\n";
    }
    text += std::string("\r\n") + PROPERTIES_HEADER + "\r\n";
    for (const std::string& line : item.properties) text += line + "\r\n";
    return text;
}

bool parse_item_file(const std::string& text, FoodItem& item, ItemFileError& error)
{
    FoodItem parsed;
    bool key_seen[ITEM_KEY_COUNT] = {};
    size_t item_header_line = 0;
    bool properties_seen = false;
    Section section = Section::none;

    const auto fail = [&error](size_t line, std::string reason) {
        error = {line, std::move(reason)};
        return false;
    };

    const std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t number = i + 1;
        const std::string& line = lines[i];
        if (line.find('\r') != std::string::npos) return fail(number, "a carriage return inside the line");
        if (is_blank_line(line)) continue;

        if (line[0] == '[') {
            const std::string header = trimmed(line);
            if (header == ITEM_HEADER) {
                if (item_header_line) return fail(number, "a second [item] section");
                item_header_line = number;
                section = Section::item;
            } else if (header == PROPERTIES_HEADER) {
                if (properties_seen) return fail(number, "a second [properties] section");
                properties_seen = true;
                section = Section::properties;
            } else {
                return fail(number, "unknown section " + header);
            }
            continue;
        }

        if (section == Section::none) return fail(number, "text before the [item] section");
        if (section == Section::properties) {
            if (line.size() > PROPERTY_LINE_LIMIT) return fail(number, over_limit("the property line", PROPERTY_LINE_LIMIT));
            parsed.properties.push_back(line);
            continue;
        }

        const size_t equals = line.find('=');
        if (equals == std::string::npos) return fail(number, "no \"=\" after the key");
        const std::string key_text = trimmed(line.substr(0, equals));
        std::string value = line.substr(equals + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);

        size_t k = 0;
        while (k < ITEM_KEY_COUNT && key_text != ITEM_KEYS[k].key) ++k;
        if (k == ITEM_KEY_COUNT) return fail(number, "unknown key \"" + key_text + "\"");
        const ItemKey& key = ITEM_KEYS[k];
        if (key_seen[k]) return fail(number, "\"" + key_text + "\" is given twice");
        key_seen[k] = true;

        if (is_description(key)) {
            std::string reason, description;
            if (!unescape_description(value, description, reason)) return fail(number, reason);
            value = description;
        }
        if (value.size() > key.limit) return fail(number, over_limit(key.key, key.limit));
        parsed.*key.field = value;
    }

    if (!item_header_line) return fail(1, "no [item] section");
    for (size_t k = 0; k < ITEM_KEY_COUNT; ++k)
        if (!key_seen[k]) return fail(item_header_line, std::string("the [item] section has no \"") + ITEM_KEYS[k].key + "\"");
    item = parsed;
    return true;
}

bool load_item_file(const std::string& path, FoodItem& item, std::string& message, bool from_utf8)
{
    std::string text;
    if (!read_file(path, text)) {
        message = "The item file " + path + " could not be read.";
        return false;
    }
    ItemFileError error;
    if (from_utf8 && is_utf8_text(text)) {
        std::optional<std::string> converted = utf8_to_windows_1251(text, error.line);
        if (!converted) {
            message = "The item file " + path + " is not valid: line " + std::to_string(error.line) +
                      ": it holds a character that windows-1251, the code page of the game's texts, does not have.";
            return false;
        }
        text = std::move(*converted);
    }
    if (!parse_item_file(text, item, error)) {
        message = "The item file " + path + " is not valid: line " + std::to_string(error.line) + ": " + error.reason + ".";
        return false;
    }
    return true;
}

bool save_item_file(const std::string& path, const FoodItem& item, std::string& message)
{
    if (const auto refusal = item_file_refusal(item)) {
        message = "The item cannot be saved as an item file: " + *refusal + ". Nothing was written.";
        return false;
    }
    if (!replace_file(path, item_file_text(item))) {
        message = "The item file " + path + " could not be written (read-only, a directory, or no such folder).";
        return false;
    }
    return true;
}
