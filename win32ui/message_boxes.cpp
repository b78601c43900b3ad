/*
 * Thin MessageBoxA wrappers that add MB_TOPMOST and reduce answers to booleans.
 */
#include "win32ui/message_boxes.h"

void show_message(HWND owner, const char* text, const char* title, UINT icon)
{
    // icon is ORed in, so 0 leaves the box without an icon.
    MessageBoxA(owner, text, title, MB_OK | MB_TOPMOST | icon);
}

bool ask_ok_cancel(HWND owner, const char* text, const char* title)
{
    // Any other result, such as IDCANCEL from Escape, counts as false.
    return MessageBoxA(owner, text, title, MB_OKCANCEL | MB_TOPMOST) == IDOK;
}

bool ask_yes_no(HWND owner, const char* text, const char* title)
{
    return MessageBoxA(owner, text, title, MB_YESNO | MB_TOPMOST) == IDYES;
}
