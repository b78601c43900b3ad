// What text an item may hold so that the game's files stay intact: the item id, the values written
// into items.ltx, the description and the model path. A package is a stranger's data and the form
// takes pasted text, so Cook, Install and Export all refuse an item that breaks a rule, before any
// write, with the texts made here.
#pragma once

#include "model/food_item.h"

#include <optional>
#include <string>

// Where the item came from; decides how a refusal ends.
enum class ItemSource {
    form,     // the editor's form: Cook and Export ask the player to correct it
    package,  // an item package: Install says nothing was installed
};

// What in name the game's configuration files cannot hold in an item id, as a refusal words it:
// "the character ']'", "a line break" or "a control character" for the first such byte; nothing when
// the id is usable. Bytes above 127 are allowed.
std::optional<std::string> item_id_flaw(const std::string& name);

// The field, as a refusal names it ("weight", "property line", ...), of the first text that would
// break items.ltx or the string table: a byte below 0x20 in a value of items.ltx, a property line
// that would read as a section header, a control byte other than TAB, CR and LF in the description.
// Nothing when every field is fine. The name is item_id_flaw's.
std::optional<std::string> item_field_flaw(const FoodItem& item);

// Why the item's text cannot go into the game's files (name first, then the other fields), as the
// whole "Error" message; nothing when it can.
std::optional<std::string> item_text_refusal(const FoodItem& item, ItemSource source);

// The "Error" message for a model path that model_path_is_valid refuses.
std::string invalid_model_path_refusal(const std::string& model, ItemSource source);
