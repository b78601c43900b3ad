// The About dialog: product, maker's notice and addresses, and a button that opens the website.
#pragma once

#include <windows.h>

// Runs the About dialog modally over the main window until "See you later" or its close box.
void open_about(HWND main_window);
