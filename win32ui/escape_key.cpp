#include "win32ui/escape_key.h"

#include <commctrl.h>

static LRESULT CALLBACK escape_ignoring_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                             DWORD_PTR)
{
    // The edit still claims the key (WM_GETDLGCODE is left alone), so the dialog manager does not turn
    // it into command 2 either.
    if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) && wparam == VK_ESCAPE) return 0;
    return DefSubclassProc(edit, message, wparam, lparam);
}

void ignore_escape(HWND edit)
{
    SetWindowSubclass(edit, escape_ignoring_proc, 0, 0);
}
