// The editing primitive for the game's LTX files. The file is never parsed: the first occurrence of
// the header text marks the place, and the new line goes in at the end of the line that holds it.
//
//   [supplies_start]            <- header line (anything after "]" belongs to it)
//   tasty_bun = 10, 0.5         <- inserted: CR LF, id, " = ", value, before the header's line end
//   ; item section = ...        <- what followed the header before
//
// The header's line may end in CR LF or in a lone LF (a file saved on another system); a header on
// the text's last line, with no line end, gets the line appended after it.
#include "gamedata/ltx_section.h"

#include "gamedata/game_directory.h"
#include "model/food_item.h"

#include <algorithm>
#include <optional>

bool insert_line_under_header(std::string& text, const std::string& header, const std::string& line)
{
    const size_t text_end = std::min(text.find('\0'), text.size());
    size_t start = text.find(header);
    if (start == std::string::npos || start + header.size() > text_end) return false;
    size_t bracket = text.find(']', start);
    if (bracket == std::string::npos || bracket >= text_end) return false;
    size_t line_end = text.find_first_of("\r\n", bracket + 1);
    if (line_end == std::string::npos || line_end > text_end) line_end = text_end;
    text.insert(line_end, "\r\n" + line);
    return true;
}

bool insert_ltx_line(const std::string& game_directory, const std::string& name, const std::string& relative_path,
                     const std::string& header, const std::string& value)
{
    std::optional<std::string> path = game_path(game_directory, relative_path);
    std::string text;
    if (!path || !read_file(*path, text)) return false;
    if (!insert_line_under_header(text, header, item_id_of(name) + " = " + value)) return false;
    return replace_file(*path, text);
}
