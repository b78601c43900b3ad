// The programs' own icons on their dialogs' captions and task bar buttons.
#pragma once

#include "win32ui/icon_ids.h"

#include <windows.h>

// Gives dialog the running program's small icon IDI_SMALL and large icon IDI_LARGE, small first.
void set_dialog_icons(HWND dialog);
