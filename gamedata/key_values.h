// Valve's KeyValues text, the format of Steam's libraryfolders.vdf and appmanifest_<id>.acf:
//
//   "libraryfolders"            // a key and a block of entries
//   {
//       "0"
//       {
//           "path"    "C:\\Program Files (x86)\\Steam"    // a key and its text
//           "apps"    { "4500" "6821112379" }
//       }
//   }
//
// Keys and texts are quoted (a backslash escapes the next character: \\ \" \n \t) or bare words;
// "//" starts a comment; a bracketed condition such as [$WIN32] after an entry is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry: a key with either a text or a block of entries.
struct KeyValue {
    std::string key;
    std::string text;
    bool is_block = false;
    std::vector<KeyValue> block;
};

// The entries of a whole text, or nothing when any part of it cannot be read (an unclosed quote or
// block, a key without its value, a stray "}", blocks nested deeper than 32): a damaged file gives
// nothing rather than what stands before the damage.
std::optional<std::vector<KeyValue>> read_key_values(std::string_view text);

// The first entry named key, ASCII case ignored as Steam does; nothing when there is none.
const KeyValue* find_key(const std::vector<KeyValue>& entries, std::string_view key);
