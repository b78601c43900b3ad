// Reading a text line by line: split_lines for the programs' own line-based files (item files, item
// records, the commit's journal), for_each_line for the game's files as the game reads them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of text, each without its line end (LF, or CR LF). A last line without a line end is a
// line; nothing after a final line end is.
std::vector<std::string> split_lines(const std::string& text);

// Calls visit(line_number, line) for each line of bytes, a line ending at CR, LF or CR LF. The line
// numbers are those an editor shows.
template <typename Visit>
void for_each_line(std::string_view bytes, Visit visit)
{
    // Plain pointers: this loop sees every byte of the configuration, also in unoptimised builds.
    const char* const first = bytes.data();
    const char* const end = first + bytes.size();
    const char* start = first;
    size_t number = 1;
    while (true) {
        const char* stop = start;
        while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
        if (stop == end && start == end && start != first) break;  // no empty line after the last line end
        visit(number, std::string_view(start, static_cast<size_t>(stop - start)));
        if (stop == end) break;
        ++number;
        start = stop + (stop + 1 != end && stop[0] == '\r' && stop[1] == '\n' ? 2 : 1);
    }
}
