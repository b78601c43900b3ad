// Reading a text line by line, for every line-based file the programs read (item files, item
// records, the commit's journal).
#pragma once

#include <string>
#include <vector>

// The lines of text, each without its line end (LF, or CR LF). A last line without a line end is a
// line; nothing after a final line end is.
std::vector<std::string> split_lines(const std::string& text);
