// Export: the form's item as an installer and an item package side by side, for other players.
#pragma once

#include <windows.h>

// Runs the Export Options dialog modally over the main window, which holds the form, until its close
// box is used.
void open_export_options(HWND main_window);
