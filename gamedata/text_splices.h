// A command's edits of a configuration file, kept apart from the bytes it read: the changed file is
// written piece by piece from those bytes and the new text, so a large file read from the game's
// archives is never copied, and the same unchanged bytes can go to the store as the game's own copy.
#pragma once

#include "platform/os.h"

#include <string>
#include <string_view>
#include <vector>

struct TextSplice {
    size_t at;              // offset in the text as read
    size_t replaced;        // bytes from there that the new text takes the place of
    std::string inserted;
};

// The text with each splice made; splices in ascending order of at, none overlapping another, all
// within the text.
std::string spliced_text(std::string_view text, const std::vector<TextSplice>& splices);

// The same as a source of pieces: the text's own bytes between the splices, never copied. The text
// must outlive the source.
ByteSource spliced_source(std::string_view text, std::vector<TextSplice> splices);
