// The installer's last step: the files a package carries, written into the player's game directory.
#pragma once

#include "model/food_item.h"

#include <string>

// True when the package carries a model or a HUD model, which are written under the item's model path.
bool package_carries_model(const std::string& package);

// True when writing the package's attachments stays inside the game directory: the package carries
// no model or HUD model, or item's model path is safe (model_path_is_safe). The installer checks
// this before it writes anything.
bool package_attachments_are_safe(const std::string& package, const FoodItem& item);

// Writes the model, the HUD model and the icon sheet that the package at package_path carries to
// \gamedata\meshes\<item.model>, its HUD path and \gamedata\textures\ui\ui_icon_equipment.dds. Each
// file replaces its target atomically; a target that cannot be written (missing directory, read-only
// file, path too long) is skipped silently, and no directory is created. False, with nothing
// written, when there is no package or its model path is unsafe.
bool install_attachments(const std::string& game_directory, const FoodItem& item, const std::string& package_path);
