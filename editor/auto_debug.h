// "Auto Debug Item": the report on the form as it stands, shown in the text viewer.
#pragma once

#include <windows.h>

// Opens the viewer with the report on main_window's form, owned by no window so the form stays usable;
// does nothing while a viewer is open. The report is made afresh each time.
void open_auto_debug(HWND main_window);
