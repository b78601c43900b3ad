// The editor's stock copies of the six configuration files it edits, which Cook writes when missing
// and Reset Game Items writes again (commands/). Editor only: the bytes are embedded files of the
// running program.
#pragma once

#include "gamedata/embedded_file_ids.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"

#include <string>
#include <vector>

struct StockFile {
    int id;                     // embedded file id
    std::string relative_path;  // where the game keeps the file
    // The embedded copy may stand for the file. The embedded string table is English: it never
    // stands for another language's.
    bool has_stock_copy;
};

// The six files of a game whose text is in language (game_language.h), in the order every operation
// walks them: the four trade files, items.ltx, the language's string table.
std::vector<StockFile> stock_files(const std::string& language);

// The embedded copy of a file; false when it has none.
bool read_stock_copy(const StockFile& file, std::string& bytes);

// The full path of the first stock file that would go from this build's stand-in copy into a real
// game (stand_in_guard.h): for Cook, a file that is missing; for Reset (all_files), a file whose own
// copy the store does not keep. Nothing when none would. A file without a stock copy is never
// written from one. The game's archives count as its own copy: a file they hold is never blocked. failure names an
// archive that could not be read where it might hold a file (nothing is blocked then).
std::optional<std::string> stand_in_blocked_path(GameFiles& view, const std::string& language, bool all_files,
                                                std::optional<FileFailure>& failure);

// The game's own copy of a configuration file, when the store keeps one (Reset writes it back).
std::optional<std::string> kept_original(const GameDirectory& game_directory, const std::string& relative_path);
