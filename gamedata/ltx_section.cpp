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

#include <algorithm>
#include <optional>
#include <utility>

// Where the text readers see ends: at its first zero byte.
static size_t text_end_of(std::string_view text)
{
    return std::min(text.find('\0'), text.size());
}

// Where the new line goes for header: the end of the header's line; nothing when it has no place.
static std::optional<size_t> insertion_point(std::string_view text, size_t text_end, const std::string& header)
{
    size_t start = text.find(header);
    if (start == std::string_view::npos || start + header.size() > text_end) return std::nullopt;
    size_t bracket = text.find(']', start);
    if (bracket == std::string_view::npos || bracket >= text_end) return std::nullopt;
    size_t line_end = text.find_first_of("\r\n", bracket + 1);
    if (line_end == std::string_view::npos || line_end > text_end) line_end = text_end;
    return line_end;
}

bool insert_line_under_header(std::string& text, const std::string& header, const std::string& line)
{
    std::optional<size_t> point = insertion_point(text, text_end_of(text), header);
    if (!point) return false;
    text.insert(*point, "\r\n" + line);
    return true;
}

HeaderLinesInserted header_line_splices(std::string_view text, const std::vector<HeaderLine>& lines)
{
    // Each point is found in the original text. (One by one, an inserted line that itself held a later
    // header's text would be found instead of the game's own header; here the game's own is always
    // the one.)
    std::vector<std::pair<size_t, const std::string*>> points;
    HeaderLinesInserted edit;
    const size_t text_end = text_end_of(text);
    for (const HeaderLine& entry : lines) {
        std::optional<size_t> point = insertion_point(text, text_end, entry.header);
        if (!point) continue;
        points.emplace_back(*point, &entry.line);
        edit.inserted.push_back(&entry);
    }
    // Two lines at one point stand in the order given, the later one nearer the header: one splice
    // holds them, the last given first.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = points.begin(); it != points.end();) {
        auto group_end = it;
        while (group_end != points.end() && group_end->first == it->first) ++group_end;
        TextSplice splice{it->first, 0, {}};
        for (auto line = group_end; line != it;) {
            splice.inserted += "\r\n";
            splice.inserted += *(--line)->second;
        }
        edit.splices.push_back(std::move(splice));
        it = group_end;
    }
    return edit;
}
