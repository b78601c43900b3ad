// Cook: puts the form's item straight into the local game.
#pragma once

#include <windows.h>

// Runs the Cook Options dialog modally over the main window, which holds the form, until its close box
// is used.
void open_cook_options(HWND main_window);
