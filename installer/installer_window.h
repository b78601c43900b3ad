// The installer window (dialog 103): directory field, package description, Install, Exit and the
// brand label.
#pragma once

#include <windows.h>

#include <string>

// The registry's game directory when something exists there; otherwise, after a "Notice" box with no
// owner, the placeholder path for the player to overwrite.
std::string detect_game_directory();

// Fills the description from the package beside the installer, or shows "Failed to Alloc Bytes."
// and leaves it empty when there is none.
void show_package_description(HWND window);

// Ends the dialog and the process with exit code 0.
[[noreturn]] void close_installer(HWND window);

INT_PTR CALLBACK installer_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
