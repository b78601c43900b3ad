// Text written on Linux is UTF-8; the game's string tables and the programs' item texts are in the
// system's ANSI code page, windows-1251 for this game. The command line turns the one into the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True for text a UTF-8 editor wrote: it starts with the UTF-8 byte order mark, or it is valid UTF-8
// and holds a character above 127. Plain ASCII is the same in both and needs nothing.
bool is_utf8_text(std::string_view text);

// The UTF-8 text in windows-1251, its byte order mark dropped; nothing when it holds a character
// windows-1251 lacks, with the line (from 1) it stands on in bad_line.
std::optional<std::string> utf8_to_windows_1251(std::string_view text, size_t& bad_line);
