// The programs' message boxes. Every one is top-most, so that it shows above a game running in
// another window.
#pragma once

#include <windows.h>

// A message box with OK, owned by owner (nullptr: none). icon is 0 or one of the MB_ICON flags.
void show_message(HWND owner, const char* text, const char* title, UINT icon = 0);

// A message box with OK and Cancel; true when the user answers OK.
bool ask_ok_cancel(HWND owner, const char* text, const char* title);

// Ends a command that disabled window while it ran: shows text in an "Error" box owned by owner while
// window is still disabled, so that no second click starts the command meanwhile, then enables
// window again. Always false, the command's result.
bool refuse(HWND window, HWND owner, const char* text);
