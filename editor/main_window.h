// The main window (dialog 103): the item form, its menu and the dispatch of every command.
#pragma once

#include <windows.h>

INT_PTR CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Ends the main dialog and the process with exit code 0; does not return.
[[noreturn]] void close_editor(HWND main_window);
