/*
 * Splits text at each LF and drops a CR just before it; an empty text gives no lines.
 */
#include "model/text_lines.h"

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t content_end = end;
        // Only one CR is dropped, so "a\r\r\n" gives "a\r".
        if (content_end > start && text[content_end - 1] == '\r') --content_end;
        lines.push_back(text.substr(start, content_end - start));
        start = end + 1;
    }
    return lines;
}
