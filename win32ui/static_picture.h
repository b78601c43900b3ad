// A picture shown in an SS_BITMAP static control, as big as the control's client area.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Shows bgra (the control's client width x height, 4 bytes a pixel, blue first, rows from the top)
// in control; nullptr shows none, so that STM_GETIMAGE gives none. The bitmap shown before is freed.
void show_static_picture(HWND control, const std::vector<uint8_t>* bgra);

// The control's client size, the size of the picture it takes.
SIZE static_picture_size(HWND control);
