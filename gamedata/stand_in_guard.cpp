#include "gamedata/stand_in_guard.h"

bool embeds_stand_in_stock_files()
{
    return SIMMERLOK_STAND_IN_STOCK != 0;  // set by the build from its stock folder
}

bool stand_in_refused(bool embeds_stand_ins, bool game_has_fsgame_ltx)
{
    return embeds_stand_ins && game_has_fsgame_ltx;
}

std::string stand_in_refusal_reason(const std::string& full_path)
{
    return "'" + full_path +
           "' would be written from this program's stand-in copy, which must never go into a real game. "
           "Please unpack the game's own configuration files first (or build Simmerlok with them, as its "
           "README says). Nothing was changed.";
}
