// A configuration loaded from its root .ltx file as the game's engine loads it, with every fault the
// engine would stop on (or might misbehave on) as a finding. The engine's reading, in short:
//
//   #include "weapons\w_ak74.ltx"     ; relative to this file's folder, read right here
//   [bread]:identity_immunities       ; name lower-cased; the parents' keys copied now, so each parent
//   inv_name = bread                  ;   must be known already
//   [bread]                           ; "Duplicate section 'bread' found." once it becomes known
//
// A line ends at CR or LF and holds at most 4094 bytes; it is trimmed, then cut at the first ";" (or
// "//" before it). A section becomes known at the next header of its own file or at that file's end,
// not earlier. Values keep their text as written; ltx_value gives what the engine makes of it.
#pragma once

#include "gamedata/finding.h"
#include "gamedata/game_file_reader.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr size_t LONGEST_LTX_LINE = 4094;
constexpr size_t LONGEST_SAVED_SECTION_NAME = 63;  // saved games hold section names in 64 bytes

struct LtxKey {
    std::string_view name;
    std::string_view value;  // as written, blanks and quotes included
    uint32_t file;           // index into LtxConfiguration::files
    uint32_t line;
};

struct LtxSection {
    std::string name;  // lower case
    uint32_t file;
    uint32_t line;     // of the header
    std::vector<LtxKey> keys;  // each name once: a key given again replaces the one before
};

struct LtxConfiguration {
    std::vector<std::string> files;        // relative paths ("\gamedata\config\system.ltx"), in reading order
    std::deque<std::string> bytes;         // each file's bytes; the views point into them
    std::vector<LtxSection> sections;      // in the order they became known
    std::unordered_map<std::string, size_t> index;  // section name -> sections

    const LtxSection* section(const std::string& lower_case_name) const;
};

// The key of that name in section, or nullptr.
const LtxKey* find_key(const LtxSection& section, std::string_view name);

// A value as the engine keeps it: blanks dropped except between double quotes.
std::string ltx_value(std::string_view written);

// Loads the configuration whose root is root_path. False when the root itself cannot be read.
bool load_ltx_configuration(const GameFileReader& files, const std::string& root_path, LtxConfiguration& configuration,
                            FindingList& findings);
