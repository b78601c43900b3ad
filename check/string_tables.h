// The game's string tables as the engine loads them: [string_table] of the configuration names the
// files, read in order from the folder of the game's language (gamedata/game_language.h, as every
// command takes it). What the checker needs of them: which text ids have a text, and the faults in
// the files themselves.
//
//   <?xml version="1.0" encoding="windows-1251" ?>   ; exactly this: bytes kept, entities NOT decoded
//   <string_table>
//       <string id="enc_equipment_food_bread1"><text>A loaf of rye bread.</text></string>
//
// Any other declaration reads the file as UTF-8 (a byte sequence that is not UTF-8 stops the game);
// a file without one is read in the mode of the file before it.
#pragma once

#include "gamedata/finding.h"
#include "gamedata/game_file_reader.h"
#include "gamedata/ltx_configuration.h"

#include <string>
#include <unordered_set>

struct StringTables {
    bool listed = false;     // the configuration has [string_table]; without it no text is looked for
    std::string language;
    std::unordered_set<std::string> ids_with_text;
};

StringTables load_string_tables(const GameFileReader& files, const LtxConfiguration& configuration, FindingList& findings);

// The text ids in one string table's bytes that have a non-empty text.
void collect_ids_with_text(std::string_view xml, std::unordered_set<std::string>& ids);
