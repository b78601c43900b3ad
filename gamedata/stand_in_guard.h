// The project's own stand-ins for the six configuration files are fine for a demo directory but must
// never reach a real game: as loose files they would hide the game's own. Every installed game keeps
// fsgame.ltx beside gamedata, which tells a real game from a demo.
#pragma once

#include <string>

constexpr const char* FSGAME_LTX = "\\fsgame.ltx";

// True when this build embeds the project's stand-ins (the build's stock folder is editor/stock),
// false when it was built with a player's own copies of the game's files.
bool embeds_stand_in_stock_files();

// True when an embedded stock file must not be written into a game directory.
bool stand_in_refused(bool embeds_stand_ins, bool game_has_fsgame_ltx);

// Why, naming the file that would have been written; the caller puts what was not done in front.
std::string stand_in_refusal_reason(const std::string& full_path);
