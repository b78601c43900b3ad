// How the game reads one line of an .ltx file: blanks off both ends, then the comment cut off.
#pragma once

#include <string_view>

// A blank as the game trims it: space, tab, vertical tab, form feed.
bool is_ltx_blank(char c);

std::string_view ltx_trimmed(std::string_view text);

// What the game keeps of a line: trimmed, then cut at the first ";" or at the first "//" when that
// comes earlier, and trimmed again.
std::string_view ltx_line_content(std::string_view line);
