// The string table is XML, edited as text: the entry goes in place of the last closing tag, which the
// entry brings back at its end; what followed that tag is dropped. The description is escaped so that
// the file stays well-formed and the game shows what was typed.
//
// 	<string id="enc_equipment_food_tasty_bun">
// 		<text>Fresh bread.</text>
// 	</string>
// </string_table>
#include "gamedata/string_table.h"

#include <algorithm>

#include "model/food_item.h"

#include <cctype>
#include <cstdint>
#include <string_view>

static const std::string CLOSING_TAG = "</string_table>";

static bool is_xml_character(uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// "#65;" or "#x41;" (after the "&"): a character reference to a character XML allows.
static bool is_character_reference(std::string_view rest)
{
    if (rest.size() < 3 || rest[0] != '#') return false;
    const bool hex = rest[1] == 'x';
    size_t digit = hex ? 2 : 1;
    uint32_t code = 0;
    size_t digits = 0;
    for (; digit < rest.size() && rest[digit] != ';'; ++digit, ++digits) {
        const unsigned char c = static_cast<unsigned char>(rest[digit]);
        if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return false;
        code = code * (hex ? 16 : 10) + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        if (code > 0x10FFFF) return false;
    }
    return digits > 0 && digit < rest.size() && is_xml_character(code);
}

static bool starts_entity(std::string_view rest)
{
    for (std::string_view entity : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (rest.substr(0, entity.size()) == entity) return true;
    return is_character_reference(rest);
}

std::string escape_xml_text(const std::string& text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && !starts_entity(std::string_view(text).substr(i + 1)))
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// One <string> of the table, ending in CR LF.
static std::string string_element(const std::string& id, const std::string& text)
{
    return "\t<string id=\"" + id + "\">\r\n\t\t<text>" + escape_xml_text(text) + "</text>\r\n\t</string>\r\n";
}

std::string string_table_entry(const std::string& name, const std::string& description)
{
    std::string entry = string_element("enc_equipment_food_" + item_id_of(name), description);
    // The game drops the blanks of "inv_name = Meat Pie" and looks for the text "MeatPie".
    if (name.find(' ') != std::string::npos) {
        std::string shown_id = name;
        shown_id.erase(std::remove(shown_id.begin(), shown_id.end(), ' '), shown_id.end());
        entry += string_element(shown_id, name);
    }
    return entry;
}

std::optional<StringTableInsertion> string_table_insertion(std::string_view text, const std::string& name,
                                                           const std::string& description)
{
    const size_t closing = text.substr(0, text.find('\0')).rfind(CLOSING_TAG);
    if (closing == std::string_view::npos) return std::nullopt;
    StringTableInsertion insertion{string_table_entry(name, description),
                                   std::string(text.substr(closing + CLOSING_TAG.size())),
                                   {closing, text.size() - closing, {}}};
    insertion.splice.inserted = insertion.entry + CLOSING_TAG;
    return insertion;
}

std::optional<StringTableInsertion> append_string_table_entry(std::string& text, const std::string& name,
                                                              const std::string& description)
{
    std::optional<StringTableInsertion> insertion = string_table_insertion(text, name, description);
    if (insertion) text = spliced_text(text, {insertion->splice});
    return insertion;
}
