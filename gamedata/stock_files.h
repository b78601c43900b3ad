// The editor's stock copies of the six configuration files it edits, which Cook writes when missing
// and Reset Game Items writes again (commands/). Editor only: the bytes are embedded files of the
// running program.
#pragma once

#include "gamedata/embedded_file_ids.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"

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
// The game's archives count as its own copy: a file they hold is never blocked. failure names an
// archive that could not be read where it might hold a file (nothing is blocked then).
std::optional<std::string> stand_in_blocked_path(GameFiles& view, bool all_files, std::optional<FileFailure>& failure);

// The game's own copy of a configuration file, when the store keeps one (Reset writes it back).
std::optional<std::string> kept_original(const std::string& game_directory, const char* relative_path);
