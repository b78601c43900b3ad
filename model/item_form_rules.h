// What the item form offers and starts with, and the rule that turns a key and a value into a
// property line. No UI here: the main window applies these to its controls.
#pragma once

#include <string>

// Model paths offered by the model combo box, in the order they are added (the box sorts them).
constexpr const char* MODEL_PATHS[] = {
    "weapons\\bred\\bred.ogf",
    "weapons\\kolbasa\\kolbasa.ogf",
    "food\\conserv1.ogf",
    "equipments\\item_guitar.ogf",
    "equipments\\item_harmonica.ogf",
    "equipments\\item_antirad.ogf",
    "equipments\\item_aptechka.ogf",
    "equipments\\item_aptechka2.ogf",
    "equipments\\item_aptechka3.ogf",
    "equipments\\drink_stalker.ogf",
    "equipments\\drink_nonstop.ogf",
    "equipments\\item_bandage.ogf",
    "weapons\\binoculars\\wpn_binoculars.ogf",
    "equipments\\item_pda.ogf",
    "equipments\\light_night.ogf",
    "equipments\\item_datchik1.ogf",
    "equipments\\item_datchik2.ogf",
    "equipments\\item_datchik3.ogf",
    "weapons\\vodka\\vodka_hud.ogf",
};

// The game's eat-effect keys offered by the key combo box, in the order they are added.
constexpr const char* PROPERTY_KEYS[] = {
    "eat_health", "eat_satiety",      "eat_power",   "eat_radiation",
    "wounds_heal_perc", "eat_portions_num", "eat_alcohol", "eat_max_power",
};

// The form when the editor starts: the game's own bread, ready to Cook or Export.
constexpr const char* INITIAL_NAME = "Bread";
constexpr const char* INITIAL_WEIGHT = "0.3";
constexpr unsigned INITIAL_COST = 40;
constexpr const char* INITIAL_DESCRIPTION =
    "A loaf of dark rye bread baked outside the Zone and carried in by traders. Dense, filling "
    "and slow to go stale, it keeps a hungry stalker going from one proper meal to the next.";
constexpr unsigned INITIAL_ICON_X = 11;
constexpr unsigned INITIAL_ICON_Y = 9;
constexpr unsigned INITIAL_GRID_WIDTH = 1;
constexpr unsigned INITIAL_GRID_HEIGHT = 1;
constexpr const char* INITIAL_MODEL = "weapons\\bred\\bred.ogf";
constexpr const char* INITIAL_PROPERTY_LINES[] = {
    "eat_health = 0.05", "eat_satiety = 0.2",    "eat_power = 0",
    "eat_radiation = 0", "wounds_heal_perc = 0", "eat_portions_num = -1",
};

// The form after "Clear All" (name, description and model empty, no property lines).
constexpr const char* CLEARED_WEIGHT = "0.0";
constexpr unsigned CLEARED_COST = 0;
constexpr unsigned CLEARED_ICON = 0;
constexpr unsigned CLEARED_GRID = 1;

// Widths of the key and value fields that "ADD" reads, terminator excluded.
constexpr size_t PROPERTY_KEY_LIMIT = 63;
constexpr size_t PROPERTY_VALUE_LIMIT = 31;

enum PropertyLineCheck {
    PROPERTY_LINE_OK,
    PROPERTY_KEY_EMPTY,
    PROPERTY_VALUE_EMPTY,
    PROPERTY_LINE_TOO_LONG,  // more than PROPERTY_LINE_LIMIT characters: no reader could take it
};

// Builds "key = value" into line (left alone unless the result is PROPERTY_LINE_OK). The key is
// checked before the value; blanks count as text.
PropertyLineCheck make_property_line(const std::string& key, const std::string& value, std::string& line);

// The message "ADD" shows for a refused line (title "Error"); empty for PROPERTY_LINE_OK.
const char* property_line_message(PropertyLineCheck check);
