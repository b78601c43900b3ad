/*
 * Shared dialog helpers: window icons from the executable's own resources, a top-most OK box, and
 * a control's text read into a bounded buffer.
 */
#include "dialog_support.h"

#include "resource.h"

#include <vector>

void set_dialog_icons(HWND dialog)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL)));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)LoadIconA(instance, MAKEINTRESOURCEA(IDI_LARGE)));
}

void show_message(HWND owner, const char* text, const char* title)
{
    MessageBoxA(owner, text, title, MB_OK | MB_TOPMOST);
}

std::string dialog_item_text(HWND dialog, int id, size_t limit)
{
    // One more byte holds the terminating null, so a limit of 5 gives a 6-byte buffer and at most
    // 5 characters.
    std::vector<char> buffer(limit + 1, '\0');
    UINT length = GetDlgItemTextA(dialog, id, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), length);
}
