// The editor's stock copies of the six configuration files it edits: writing the missing ones before
// Cook, restoring all of them, deleting all of them. Editor only: the bytes are embedded files of the
// running program.
#pragma once

#include "gamedata/embedded_file_ids.h"
#include "gamedata/game_directory.h"

#include <string>

struct StockFile {
    int id;                     // embedded file id
    const char* relative_path;  // where the game keeps the file
};

// Every operation walks the files in this order.
constexpr StockFile STOCK_FILES[] = {
    {EMBEDDED_TRADE_BARMAN_LTX, TRADE_BARMAN_LTX},
    {EMBEDDED_TRADE_ECOLOG_LTX, TRADE_ECOLOG_LTX},
    {EMBEDDED_TRADE_FREEDOM_LTX, TRADE_FREEDOM_LTX},
    {EMBEDDED_TRADE_DOLG_LTX, TRADE_DOLG_LTX},
    {EMBEDDED_ITEMS_LTX, ITEMS_LTX},
    {EMBEDDED_STRING_TABLE_XML, STRING_TABLE_XML},
};

// The full path of the first stock file that would go from this build's stand-in copy into a real
// game (stand_in_guard.h): for Cook, a file that is missing; for Reset (all_files), a file whose own
// copy the store does not keep. Nothing when none would.
std::optional<std::string> stand_in_blocked_path(const std::string& game_directory, bool all_files);

// Reset Game Items: writes each of the six files, each in a commit of its own, from the game's own
// copy the store keeps (\gamedata\simmerlok\originals), else from the embedded copy, over whatever
// is there (read-only files too). Once all six are done it takes away every item record, since the
// items are gone from the files; while one resists, the records stay for the next Reset. The bytes
// that attachments replaced stay in the store. Refused before anything is written when a stand-in
// would go into a real game. The text of the "Error" box (naming each file that was not done and
// why), or empty when done or when the game directory does not exist.
std::string reset_stock_files(const std::string& game_directory);

// Delete Local Content: deletes those of the six files that exist (read-only ones too; a directory
// of that name stays), each on its own, then, once all are gone, every item record. The directories
// stay, and so do the game's own copies and the replaced bytes in the store. The text of the "Error"
// box, or empty.
std::string delete_stock_files(const std::string& game_directory);
