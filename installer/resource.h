// Resource ids of the installer.
#pragma once

#include "win32ui/icon_ids.h"

#define IDD_INSTALLER 103

// Controls of the installer window. The directory field has id 2, the value the dialog manager also
// sends for Escape (IDCANCEL), so Escape reaches the window as that field's id and does nothing.
#define IDC_GAME_DIRECTORY 2
#define IDC_INSTALL 1001
#define IDC_EXIT 1002
#define IDC_BRAND 1003
#define IDC_DESCRIPTION 1004
#define IDC_ICON_PICTURE 1050

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
