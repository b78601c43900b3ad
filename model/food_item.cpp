#include "model/food_item.h"

#include <cstdio>

void to_item_id(std::string& text)
{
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
    std::snprintf(text, sizeof text, "%i", static_cast<int32_t>(value));
    return text;
}

std::string cut_to(const std::string& text, size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}
