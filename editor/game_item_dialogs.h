// The dialogs over the items Simmerlok put into the game, each listing them as the store records
// them, newest first: Remove Item takes one out again, Open Item from Game brings one back into the
// form.
#pragma once

#include <windows.h>

// Runs the Remove Item dialog modally over the main window (so only one is open at a time).
void open_remove_item(HWND main_window);

// Runs the Open Item from Game dialog modally over the main window; the item chosen fills the form
// with its fields as the game holds them now.
void open_item_from_game(HWND main_window);
