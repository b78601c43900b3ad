// Cook without its window: the form's item straight into the local game, as one commit.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "model/food_item.h"

#include <string>

// Checks the game directory, rolls back an interrupted commit, restores each missing configuration
// file from the stock copies, refuses an item already in items.ltx, then writes the item's section,
// its string table entry and, with supply_to_traders, its trader lines, together with the restored
// stock files, all or nothing. Each file is read once and written once. On a refusal for the name,
// the restored stock files are still written.
// With replace, an item of that name that Cook or Install put in (one of our records names it) is
// replaced instead, in one commit: its old parts must still be as they went in (else refused as
// Remove Item refuses), each new part goes where the old one stands, and the files it brought along
// stay with the new record. A section of the game's own is refused all the same.
CommandOutcome cook_item_into_game(const GameDirectory& game_directory, const FoodItem& item, bool supply_to_traders,
                                   bool replace = false);
