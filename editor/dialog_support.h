// Small pieces every dialog of the editor shares.
#pragma once

#include <windows.h>

#include <string>

// Small icon 108 and large icon 107 of the editor's resources, small first.
void set_dialog_icons(HWND dialog);

// A top-most message box with OK (MB_OK | MB_TOPMOST), owned by owner.
void show_message(HWND owner, const char* text, const char* title);

// The text of a dialog control, cut to at most limit characters.
std::string dialog_item_text(HWND dialog, int id, size_t limit);
