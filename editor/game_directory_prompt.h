// The editor's game directory: from the registry until the user is asked once, then what the user
// typed (possibly nothing) until the editor ends. The main window keeps it; each function takes a
// window the player acts in, whose root owner that is.
#pragma once

#include "gamedata/game_directory.h"

#include <windows.h>

// The game directory to use now. Reads the registry while the prompt has not been shown; when the
// registry gives nothing usable, shows the prompt over owner, the window the user acts in (once per
// run of the editor).
GameDirectory resolve_game_directory(HWND owner);

// The game directory as far as it is known without asking: what the user typed, else the registry's
// (empty when neither gives one). For what the editor shows by itself, which must never raise a box.
GameDirectory known_game_directory(HWND window);

// Shows the directory prompt over owner ("Set Directory"); from then on the registry is no longer read.
void prompt_game_directory(HWND owner);

// Frees what the main window keeps; at WM_DESTROY.
void forget_game_directory(HWND main_window);
