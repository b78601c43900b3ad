/*
 * Turns the key and value that the form's ADD reads into one property line, or into a check result
 * that property_line_message words as the refusal.
 */
#include "model/item_form_rules.h"

#include "model/food_item.h"

PropertyLineCheck make_property_line(const std::string& key, const std::string& value, std::string& line)
{
    if (key.empty()) return PROPERTY_KEY_EMPTY;
    if (value.empty()) return PROPERTY_VALUE_EMPTY;
    // For example "eat_health" and "0.05" give the 17-character "eat_health = 0.05"; the limit
    // counts the joined line.
    std::string joined = key + " = " + value;
    if (joined.size() > PROPERTY_LINE_LIMIT) return PROPERTY_LINE_TOO_LONG;
    line = joined;
    return PROPERTY_LINE_OK;
}

const char* property_line_message(PropertyLineCheck check)
{
    switch (check) {
    case PROPERTY_KEY_EMPTY:
        return "Please select an Input from the Combo Box.";
    case PROPERTY_VALUE_EMPTY:
        return "Please input a Value.";
    case PROPERTY_LINE_TOO_LONG:
        return "This property line is too long: key, \" = \" and value may hold at most 63 characters "
               "together. Please shorten the key or the value.";
    case PROPERTY_LINE_OK:
        break;
    }
    return "";
}
