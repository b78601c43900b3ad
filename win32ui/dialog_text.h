// Reading a dialog control's text with its limit enforced.
#pragma once

#include <windows.h>

#include <string>

// The text of a dialog control, cut to at most limit characters.
std::string dialog_item_text(HWND dialog, int id, size_t limit);
