// ASCII letter case, as the registry, Steam's files and the game's section names ignore it. Bytes
// above 127 (the code page's own letters) are compared as they are. And whether a text begins with
// another, byte for byte.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

inline char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = ascii_lower(c);
    return result;
}

inline bool same_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

inline bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
