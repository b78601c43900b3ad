// Cook: puts the form's item straight into the local game.
#pragma once

#include <windows.h>

// Runs the Cook Options dialog modally over the main window until its close box is used.
void open_cook_options(HWND main_window);

// The Cook pipeline. cook_options is disabled while it runs and holds the "Supply to Traders" box;
// main_window holds the form and owns the messages. True after "Cooking completed.".
bool cook_item(HWND cook_options, HWND main_window);
