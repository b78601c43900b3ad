// The item's own section in \gamedata\config\misc\items.ltx: the "already defined" test and the
// appended banner and section.
#pragma once

#include "model/food_item.h"

#include <string>
#include <string_view>
#include <vector>

// The block appended for one item: two empty lines, the banner, the section header, the fixed keys,
// the property lines and the slot and HUD lines; every line ends with CR LF.
std::string item_section_text(const FoodItem& item);

// Where the first header of a section named section_name begins in the LTX text (the start of its
// line), as the game reads section names: a line (ended by CR or LF) whose first non-blank byte is
// "[", the name up to the first "]" with blanks around it ignored, compared without regard to ASCII
// case; ":parents" or a comment may follow. npos when there is none.
size_t ltx_section_start(std::string_view text, const std::string& section_name);

// The names of every section header of the LTX text as written, in order (a name twice, twice).
std::vector<std::string> ltx_section_names(std::string_view text);

// True when the LTX text has such a section.
bool ltx_text_has_section(std::string_view text, const std::string& section_name);

// What Cook and Install test before they write, on the bytes of items.ltx (up to the first zero
// byte): the name occurs anywhere as typed (the empty name in every file of at least one byte), or
// the text has a section named by the name's item id ("[bread_a]" for "bread a", "[BREAD]:parent ;
// old" for "bread"). The game refuses to start on a duplicate section, so such a name is refused too.
bool item_defined_in(const std::string& items_ltx, const std::string& name);
