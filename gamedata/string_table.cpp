// The string table is XML, edited as text: the entry goes in place of the closing tag, which the entry
// brings back at its end. What followed the first closing tag is dropped.
//
// 	<string id="enc_equipment_food_tasty_bun">
// 		<text>Fresh bread.</text>
// 	</string>
// </string_table>
#include "gamedata/string_table.h"

#include "gamedata/game_directory.h"
#include "model/food_item.h"

#include <optional>

static const char* const CLOSING_TAG = "</string_table>";

std::string string_table_entry(const std::string& name, const std::string& description)
{
    return "\t<string id=\"enc_equipment_food_" + item_id_of(name) + "\">\r\n\t\t<text>" + description +
           "</text>\r\n\t</string>\r\n" + CLOSING_TAG;
}

bool append_string_table_entry(std::string& text, const std::string& name, const std::string& description)
{
    size_t closing = text.substr(0, text.find('\0')).find(CLOSING_TAG);
    if (closing == std::string::npos) return false;
    text.replace(closing, std::string::npos, string_table_entry(name, description));
    return true;
}

bool add_string_table_entry(const std::string& game_directory, const std::string& name, const std::string& description)
{
    std::optional<std::string> path = game_path(game_directory, STRING_TABLE_XML);
    std::string text;
    if (!path || !read_file(*path, text)) return false;
    if (!append_string_table_entry(text, name, description)) return false;
    return replace_file(*path, text);
}
