// The main window's picture of the item's icon (control IDC_ICON_PICTURE): the cells the four icon
// fields name on the game's sheet, as the game draws them. It follows the fields shortly after they
// change and never raises a box: without a game directory, a readable sheet or cells on it, it shows
// no picture.
#pragma once

#include <windows.h>

// A field of the four changed: the picture follows once typing pauses.
void icon_fields_changed(HWND window);

// Draws the picture now (also at start), and stops the pause's timer.
void update_icon_picture(HWND window);

// The timer that update_icon_picture answers (WM_TIMER's id).
constexpr UINT_PTR ICON_PICTURE_TIMER = 1050;

// Frees what the picture keeps (the sheet last read); at WM_DESTROY.
void forget_icon_picture(HWND window);
