// The programs' message boxes. Every one is top-most, so that it shows above a game running in
// another window.
#pragma once

#include <windows.h>

// A message box with OK, owned by owner (nullptr: none). icon is 0 or one of the MB_ICON flags.
void show_message(HWND owner, const char* text, const char* title, UINT icon = 0);

// A message box with OK and Cancel; true when the user answers OK.
bool ask_ok_cancel(HWND owner, const char* text, const char* title);

// A message box with Yes and No; true when the user answers Yes.
bool ask_yes_no(HWND owner, const char* text, const char* title);
