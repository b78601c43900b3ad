// What Cook and Install share once they have read the configuration files and found the item's name
// free: the item's entries in those files, the files it brings along, its record of exactly what went
// in, and the store, all planned into one commit.
#pragma once

#include "gamedata/configuration_files.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_store.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"
#include "package/icon_sheet_merge.h"
#include "package/package_format.h"

#include <optional>
#include <string>
#include <vector>

struct ItemAddition {
    const FoodItem& item;
    const char* how;                                 // HOW_COOKED or HOW_INSTALLED
    bool traders;                                    // with its line in every trader list
    const FoundAttachments* attachments = nullptr;  // Install: the package's, written from its bytes
    const StoredRecord* replaces = nullptr;          // Cook again: our item of the same name, in whose place it goes
    const IconSheetMerge* icon_merge = nullptr;      // Install: the item's cells merged into the player's sheet
};

// Adds the item to files (read before; each file it changes is written back), plans the attachments
// and the store into plan. An item that replaces one of ours goes where that one stands
// (replace_item_entries), and its record takes the other's place, keeping the files the other brought
// along. A failure names the file that stops it (a string table without its closing tag, an
// attachment or store path too long, a file to replace that cannot be read).
std::optional<FileFailure> plan_item_addition(FilePlan& plan, const GameDirectory& game_directory,
                                              std::vector<ConfigurationFile>& files, const ItemAddition& addition);
