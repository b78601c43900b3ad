/*
 * Sets a dialog's small and large caption icons from the running executable's resources.
 */
#include "win32ui/dialog_icons.h"

static void set_icon(HWND dialog, WPARAM size, int id)
{
    // GetModuleHandleA(nullptr) is the executable itself, so the ids are looked up in its
    // resources.
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    SendMessageA(dialog, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
}

void set_dialog_icons(HWND dialog)
{
    set_icon(dialog, ICON_SMALL, IDI_SMALL);
    set_icon(dialog, ICON_BIG, IDI_LARGE);
}
