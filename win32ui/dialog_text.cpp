/*
 * Reads control text through a buffer sized to the limit.
 */
#include "win32ui/dialog_text.h"

#include <vector>

std::string dialog_item_text(HWND dialog, int id, size_t limit)
{
    // One extra slot for the terminating null, so longer text is cut at limit characters.
    std::vector<char> buffer(limit + 1, '\0');
    UINT length = GetDlgItemTextA(dialog, id, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), length);
}
