// File menu: "Open Item..." and "Save Item As...", the form kept in an item file between runs.
#pragma once

#include <windows.h>

// Asks for an item file and fills the whole form from it, property list included. A file that cannot
// be read gets an "Error" box naming it and its line, and the form stays as it was.
void open_item(HWND main_window);

// Asks for a path and writes the form there as an item file; an "Error" box when it cannot.
void save_item_as(HWND main_window);
