// Escape in a multi-line edit control.
#pragma once

#include <windows.h>

// A multi-line edit inside a dialog answers Escape by posting WM_CLOSE to the dialog, which would close
// a window that treats WM_CLOSE as its close box. After this call Escape does nothing in edit.
void ignore_escape(HWND edit);
