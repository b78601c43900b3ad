// The item's description entry in the English equipment string table.
#pragma once

#include "gamedata/text_splices.h"

#include <optional>
#include <string>
#include <string_view>

// The description as XML text that the game shows exactly as typed: "&", "<" and ">" become
// "&amp;", "&lt;" and "&gt;". An "&" that already starts an entity ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", or a character reference "&#...;" to a character XML allows) is kept as it is.
std::string escape_xml_text(const std::string& text);

// The entry for one item: its string id "enc_equipment_food_<item id>" and the escaped description,
// ending in CR LF; for a name with a blank, then the name's own text, under the id the game reads
// from "inv_name" (the name without its blanks), so the inventory shows the name as typed.
std::string string_table_entry(const std::string& name, const std::string& description);

// How the item's entry goes into a string table: the entry, put in before the closing tag it brings
// back, and what followed the old closing tag and is dropped (Remove Item puts both back); splice
// makes that change to the text.
struct StringTableInsertion {
    std::string entry;
    std::string dropped;
    TextSplice splice;
};

// The last "</string_table>" of the text (up to its first zero byte) and everything after it replaced
// with the item's entry, so a comment or text that mentions the tag earlier cannot cut the table.
// Nothing when the text has no closing tag.
std::optional<StringTableInsertion> string_table_insertion(std::string_view text, const std::string& name,
                                                           const std::string& description);

// The same change made to text; text unchanged when there is nothing.
std::optional<StringTableInsertion> append_string_table_entry(std::string& text, const std::string& name,
                                                              const std::string& description);
