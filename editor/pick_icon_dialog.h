// "Pick Icon...": the game's icon sheet with the cells its items use shaded, where a click chooses
// the place of the form's icon and "Free Place" the first place no item uses; OK writes the column
// and row into the form.
#pragma once

#include <windows.h>

void open_pick_icon(HWND main_window);
