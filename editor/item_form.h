// The item form in the main window: filling it, its three buttons, and reading it into a FoodItem.
#pragma once

#include "model/food_item.h"

#include <windows.h>

// Fills both combo box lists and sets the initial bread item.
void fill_item_form(HWND main_window);

// "ADD": appends "key = value" to the property list and empties the value field; refuses an empty
// key, an empty value and a line longer than a property line holds, each with an "Error" box.
void add_property_line(HWND main_window);

// "CLR": empties the property list.
void clear_property_list(HWND main_window);

// "Clear All" (also Escape): the blank item; the key and value fields stay as they are.
void clear_item_form(HWND main_window);

// Puts every field of item into the form as if typed, the property list replaced by item's lines.
// The key and value fields of "ADD" stay as they are.
void show_food_item(HWND main_window, const FoodItem& item);

// The form as a FoodItem: texts cut to their limits, whole numbers as the platform reads them.
FoodItem read_food_item(HWND main_window);
