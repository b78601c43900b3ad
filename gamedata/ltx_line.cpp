/*
 * Trims a single .ltx line and cuts off its comment, working on views without copying bytes.
 */
#include "gamedata/ltx_line.h"

bool is_ltx_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view ltx_trimmed(std::string_view text)
{
    while (!text.empty() && is_ltx_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ltx_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view ltx_line_content(std::string_view line)
{
    line = ltx_trimmed(line);
    // "//" is searched for only before the first ";", so both "a // b ; c" and "a ; b // c" give
    // "a".
    size_t cut = line.find(';');
    const size_t slashes = line.substr(0, cut).find("//");
    if (slashes != std::string_view::npos) cut = slashes;
    return ltx_trimmed(cut == std::string_view::npos ? line : line.substr(0, cut));
}
