// Letter case as the game's engine folds it: A to Z only; other bytes of the code page stay.
#pragma once

#include <string>
#include <string_view>

inline std::string lower_ascii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
