// The installer's part of an Install beyond the configuration files: the files a package carries,
// planned into the same commit.
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/item_store.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"
#include "package/icon_sheet_merge.h"
#include "package/package_format.h"

#include <optional>
#include <string>
#include <string_view>

// Each function takes the attachments of a package as find_attachments gives them, so that a large
// package is looked through once.

// True when the package carries a model or a HUD model, which are written under the item's model path.
bool package_carries_model(const FoundAttachments& found);

// True when writing the package's attachments stays inside the game directory: the package carries
// no model or HUD model, or item's model path is safe (model_path_is_safe). The installer checks
// this before it writes anything.
bool package_attachments_are_safe(const FoundAttachments& found, const FoodItem& item);

// Adds to plan the model, the HUD model and the icon sheet that the package carries, unscrambled and
// hashed a piece at a time as the commit writes them (the package must outlive the commit), to
// \gamedata\meshes\<item.model>, its HUD path and \gamedata\textures\ui\ui_icon_equipment.dds, with
// every missing folder on the way; planned gets each of them for the item's record: its path with
// backslashes only, and the digest the commit takes as it writes it. An empty attachment is not
// written; a hidden or system target is refused by the commit. A failure when a target's path is
// longer than MAX_GAME_PATH. With icon_merge (decide_icon_sheet's, alive until the commit ends) the
// sheet written is the player's with the item's cells, and the store keeps the units it changed.
std::optional<FileFailure> plan_attachments(FilePlan& plan, const GameDirectory& game_directory, const FoodItem& item,
                                            const FoundAttachments& found, std::vector<AttachmentFile>& planned,
                                            const IconSheetMerge* icon_merge = nullptr);
