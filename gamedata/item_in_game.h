// An item that Cook or Install put into the game, read back from the game's files as they stand
// now: what "Open Item from Game..." puts into the form and `item-from-game` into an item file.
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/item_store.h"
#include "model/food_item.h"

#include <optional>
#include <string>

struct ItemInGame {
    FoodItem item;
    // The first of items.ltx and the string table whose part of the item is no longer as it went in
    // (edited by hand since), relative to the game directory; empty when both are.
    std::string differs;
};

// The fields of stored's item as items.ltx and the string table hold them now: the section of the
// item's id (the block that went in when it is still there as written) and the text of its
// description entry. A part that is gone is taken from what the record says went in. A file that
// cannot be read is a failure.
std::optional<FileFailure> read_item_in_game(const GameDirectory& game_directory, const StoredRecord& stored,
                                             ItemInGame& found);
