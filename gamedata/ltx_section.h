// Inserting a line as the first line of a named section of an LTX file (the traders' lists).
#pragma once

#include "gamedata/text_splices.h"

#include <string>
#include <string_view>
#include <vector>

// Inserts CR LF + line right after the line that holds the first occurrence of header (exact bytes,
// case-sensitive, anywhere in the text). The text counts up to its first zero byte; bytes after it
// are kept. False, text unchanged, when the header or the "]" after its start does not occur.
bool insert_line_under_header(std::string& text, const std::string& header, const std::string& line);

struct HeaderLine {
    std::string header;  // section header, brackets included
    std::string line;    // the line that goes in as the section's first line
};

struct HeaderLinesInserted {
    std::vector<TextSplice> splices;          // the lines, one splice for each place, in text order
    std::vector<const HeaderLine*> inserted;  // the pairs that go in, in the order given
};

// insert_line_under_header for each pair, every header found in the text as given: the spliced text
// equals inserting them one after the other. Pairs whose header does not occur are left out.
HeaderLinesInserted header_line_splices(std::string_view text, const std::vector<HeaderLine>& lines);
