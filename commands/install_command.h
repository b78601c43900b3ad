// Install without its window: the package's item into a game directory, as one commit.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "model/food_item.h"
#include "package/package_format.h"

#include <optional>

#include <string>

// Install's refusal of a package cut short (package_is_cut_short), once the game's own refusals (a
// name already there) have had their say.
constexpr const char* PACKAGE_CUT_SHORT =
    "The package ends before its fields do: it is damaged or incomplete. Download it again.";

// Why Install refuses the package whatever the game (a model path leading out of the meshes folder,
// text the game's files cannot take); nothing when it goes on. found: the package's attachments
// (find_attachments). simmerlok-cli's inspect reports it.
std::optional<std::string> package_install_refusal(const FoundAttachments& found, const FoodItem& item);

// Checks the game directory, the package's model path and that the six configuration files are
// there, rolls back an interrupted commit, refuses an item already in items.ltx, then writes the
// item's section, string table entry, all 24 trader lines and the attachments, all or nothing. package
// is the package as the caller holds it, mapped and scrambled (map_package, stored_package) or
// unscrambled in memory; its fields are read and its attachments unscrambled and written from it in
// place, a piece at a time.
CommandOutcome install_package_into_game(const GameDirectory& game_directory, PackageBytes package);
