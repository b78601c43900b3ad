/*
 * Helpers shared by the form, the item file and the command line: item ids from names, whole
 * numbers as decimal text read back into 32 bits, and length cuts.
 */
#include "model/food_item.h"

#include <cstdio>

void to_item_id(std::string& text)
{
    // Only ASCII A to Z is lowered, so "Fresh Bread" becomes "fresh_bread"; bytes above 127 stay.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (char& c : text)
        if (c == ' ') c = '_';
}

std::string item_id_of(const std::string& name)
{
    std::string id = name;
    to_item_id(id);
    return id;
}

std::string format_whole_number(uint32_t value)
{
    char text[16];
    // Sixteen bytes fit the longest text, "-2147483648", with its terminator.
    std::snprintf(text, sizeof text, "%i", static_cast<int32_t>(value));
    return text;
}

uint32_t whole_number_reading(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t value = 0;
    size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after every digit, so the 64-bit sum cannot overflow; "-1" reads as 4294967295.
        if (value > 4294967295u) return 0;
    }
    if (!negative) return static_cast<uint32_t>(value);
    // Only a value the editor could have written: -1 to -2147483648.
    return value >= 1 && value <= 2147483648u ? static_cast<uint32_t>(0x100000000u - value) : 0;
}

FoodItem item_as_the_form_gives_it(FoodItem item)
{
    for (std::string* number : {&item.cost, &item.grid_width, &item.grid_height, &item.icon_x, &item.icon_y})
        *number = format_whole_number(whole_number_reading(*number));
    return item;
}

std::string cut_to(const std::string& text, size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}
