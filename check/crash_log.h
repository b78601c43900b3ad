// The game's crash log: the engine writes xray_<user>.log into its logs folder, and a fatal error
// there is a block like
//
//   FATAL ERROR
//
//   [error]Expression    : <no expression>
//   [error]Function      : CInifile::r_section
//   [error]File          : D:\xray-svn\xr_3da\xrCore\Xr_ini.cpp
//   [error]Line          : 351
//   [error]Description   : fatal error
//   [error]Arguments     : Can't open section 'tasty_bun'
//
// The logs folder is $logs$ of fsgame.ltx ("$logs$ = true| false| $app_data_root$| logs\"): a root
// (an alias such as $app_data_root$, or a path) and a folder added to it; $fs_root$ is the game
// directory, and a root that is not absolute is taken under it.
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/item_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CrashReport {
    std::string log;                  // the log's path, relative to the game directory when under it
    std::vector<std::string> block;   // the last FATAL ERROR block, its lines as written
    std::string our_item;             // the sentence naming the item of ours the crash names; empty when none
};

// The full path of the logs folder that fsgame (the text of fsgame.ltx) names, in the game's
// backslash form; nothing when it names none.
std::optional<std::string> logs_folder(const GameDirectory& game_directory, std::string_view fsgame);

// The last FATAL ERROR block of a log: its first line and the [error] lines after it. Empty when the
// log holds none.
std::vector<std::string> last_fatal_error(std::string_view log);

// "The crash names '<what>', which '<item name>' added (<how> <yyyy-mm-dd hh:mm>). Recovery > Remove
// Item... takes it out." when a name in single quotes in block is a section, model or file one of
// records added; empty otherwise.
std::string crash_names_our_item(const std::vector<std::string>& block, const std::vector<StoredRecord>& records);

// The last fatal error of the newest xray_*.log of the game's logs folder; nothing when there is no
// log or it holds no fatal error.
std::optional<CrashReport> read_crash_report(const GameDirectory& game_directory, const std::vector<StoredRecord>& records);
