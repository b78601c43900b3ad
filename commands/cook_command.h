// Cook without its window: the form's item straight into the local game, as one commit.
#pragma once

#include "commands/command_outcome.h"
#include "model/food_item.h"

#include <string>

// Checks the game directory, rolls back an interrupted commit, restores each missing configuration
// file from the stock copies, refuses an item already in items.ltx, then writes the item's section,
// its string table entry and, with supply_to_traders, its trader lines, together with the restored
// stock files, all or nothing. Each file is read once and written once. On a refusal for the name,
// the restored stock files are still written.
CommandOutcome cook_item_into_game(const std::string& game_directory, const FoodItem& item, bool supply_to_traders);
