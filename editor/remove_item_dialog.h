// Remove Item: lists the items the store recorded for the game directory and takes one out again.
#pragma once

#include <windows.h>

// Runs the Remove Item dialog modally over the main window (so only one is open at a time).
void open_remove_item(HWND main_window);
