// The item's own section in \gamedata\config\misc\items.ltx: the "already defined" test and the
// appended banner and section.
#pragma once

#include "model/food_item.h"

#include <string>
#include <string_view>

// The block appended for one item: two empty lines, the banner, the section header, the fixed keys,
// the property lines and the slot and HUD lines; every line ends with CR LF.
std::string item_section_text(const FoodItem& item);

// True when name occurs anywhere in items.ltx (exact bytes, up to the file's first zero byte); the
// empty name occurs in every file of at least one byte. False when the file is missing, unreadable
// or empty.
bool item_name_exists(const std::string& game_directory, const std::string& name);

// True when the LTX text has a section named section_name as the game reads section names: a line
// (ended by CR or LF) whose first non-blank byte is "[", the name up to the first "]" with blanks
// around it ignored, compared without regard to ASCII case; ":parents" or a comment may follow.
bool ltx_text_has_section(std::string_view text, const std::string& section_name);

// True when items.ltx already has a section named by the name's item id ("[bread_a]" for "bread a",
// "[BREAD]:parent ; old" for "bread"), up to its first zero byte. The game refuses to start on a
// duplicate section, so Cook and Install refuse such a name too.
bool item_section_exists(const std::string& game_directory, const std::string& name);

// What Cook and Install test, on the bytes of items.ltx: item_name_exists or item_section_exists.
bool item_defined_in(const std::string& items_ltx, const std::string& name);

// What Cook and Install test before they write: the name or its section is already in items.ltx.
bool item_already_defined(const std::string& game_directory, const std::string& name);

// Appends item_section_text to items.ltx, creating the file when missing. Silent on failure
// (read-only file, missing directory, path too long).
void append_item_section(const std::string& game_directory, const FoodItem& item);
