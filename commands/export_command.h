// Export without its dialogs: an item and its chosen attachments written as an installer and its
// package, for the editor and the command line alike.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "model/food_item.h"
#include "package/export.h"

#include <string>

// What Export takes besides the item, as the Export Options dialog gives it.
struct ExportChoices {
    std::string author;   // at most EXPORT_OPTION_LIMIT characters
    std::string website;  // likewise
    bool with_model = false;       // attach the model and its HUD model from the game
    bool with_icon_sheet = false;  // attach the game's equipment icon sheet
};

// Writes the package and the installer named after save_path (export_pair_paths). Every check comes
// before the first write, in Export's order: text the package cannot carry, then each file to attach
// under game_directory (needed only for attachments). installer is the installer program's bytes;
// an existing installer file is replaced even when read-only, a read-only package is not.
// "Export Completed." when both are written.
CommandOutcome write_export_pair(const FoodItem& item, const ExportChoices& choices, const GameDirectory& game_directory,
                                 const std::string& save_path, const std::string& installer);
