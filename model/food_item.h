// The one record of a food item, as the editor's form defines it and a package carries it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Characters each text field holds at most; readers cut to these, writers never see more.
constexpr size_t NAME_LIMIT = 255;
constexpr size_t WEIGHT_LIMIT = 31;
constexpr size_t NUMBER_LIMIT = 31;  // cost, grid width and height, icon x and y
constexpr size_t MODEL_LIMIT = 259;
constexpr size_t DESCRIPTION_LIMIT = 511;
constexpr size_t PROPERTY_LINE_LIMIT = 63;   // one "key = value" line
constexpr size_t PROPERTY_TEXT_LIMIT = 255;  // all lines of a package, line feeds included

struct FoodItem {
    std::string name;         // as typed: capitals and blanks stay; source of the item id
    std::string weight;       // text end to end, e.g. "0.3"
    std::string cost;         // whole number as decimal text
    std::string model;        // relative to \gamedata\meshes, e.g. "weapons\bred\bred.ogf"
    std::string description;  // may hold CR LF
    std::string grid_width;   // whole numbers as decimal text
    std::string grid_height;
    std::string icon_x;
    std::string icon_y;
    std::vector<std::string> properties;  // "key = value" lines in the order added
};

// The identifier the game files use for the item: A to Z lowered, then blanks replaced by "_".
// Changes text in place; every other byte stays.
void to_item_id(std::string& text);

// Convenience: the item id of a name, leaving the name alone.
std::string item_id_of(const std::string& name);

// A whole number as the editor writes it: the 32 bits read as signed, plain decimal ("%i").
std::string format_whole_number(uint32_t value);

// The 32-bit value the form reads from a whole-number field showing text: the editor's own "%i"
// text of a value from 2^31 up (a minus sign and digits) gives those 32 bits back; otherwise the
// digits at the start, 0 when there are none or they exceed 4294967295.
uint32_t whole_number_reading(const std::string& text);

// The item as the editor's form gives it once it has shown it (Open Item, then Cook or Export): each
// whole number as the form reads it and writes it again, so "007" gives "7" and text without leading
// digits "0". The command line's Cook and Export take an item file through this, so that they write
// what the editor would.
FoodItem item_as_the_form_gives_it(FoodItem item);

// text cut to at most limit characters.
std::string cut_to(const std::string& text, size_t limit);
