// What Export needs to know of an item package: what it cannot carry, the user name it stores, the
// names of the installer/package pair and the HUD model file that the model attachment needs. The
// command itself is commands/export_command.h.
#pragma once

#include "model/food_item.h"

#include <optional>
#include <string>

// Characters of the Export Options fields "Author:" and "Website:" that Export takes.
constexpr size_t EXPORT_OPTION_LIMIT = 127;
// Characters of the exporting user's log-on name that a package holds.
constexpr size_t USER_NAME_LIMIT = 255;

// Why the item cannot be exported unchanged, naming the field as the form or the Export Options
// dialog labels it; nothing when it can. A package has no escape for its marker texts, so a field
// holding one would be read back cut off; the author and the website may hold no control byte. Then
// the text rules of the game's files (item_text_refusal), which every installer applies.
std::optional<std::string> export_refusal(const FoodItem& item, const std::string& author,
                                          const std::string& website);

// The user name Export puts into a package: control bytes dropped (a text field holds none; nothing
// reads the name back), cut to USER_NAME_LIMIT characters.
std::string export_user_name(const std::string& user);

// The two files Export writes beside each other.
struct ExportPair {
    std::string package_path;    // directory + base name + ".zpk"
    std::string installer_path;  // directory + base name + ".exe"
};

// The pair named after the path chosen in the Save dialog: its directory part (up to and including
// the last separator) and its base name; C:\out\Pie-2.0.exe gives C:\out\Pie-2.zpk and .exe.
ExportPair export_pair_paths(const std::string& save_path);

// The game-relative path of the HUD model that goes with model (a path under \gamedata\meshes);
// nothing when model holds no ".ogf", which Export reports as a HUD model that is not there.
std::optional<std::string> hud_model_relative_path(const std::string& model);
