// "Check Game...": what would stop the game, and its last crash, shown in the text viewer.
#pragma once

#include <windows.h>

// Checks the game directory (asking for it over main_window when none is known yet) and shows the
// report in a viewer owned by no window, so the form stays usable; does nothing while a viewer is
// open. The game is checked afresh each time.
void open_check_game(HWND main_window);
