/*
 * Builds a top-down 32-bit DIB section from the caller's pixels and hands it to the static
 * control.
 */
#include "win32ui/static_picture.h"

#include <cstring>

SIZE static_picture_size(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    // A client rectangle's left and top are 0, so right and bottom are its width and height.
    return {client.right, client.bottom};
}

void show_static_picture(HWND control, const std::vector<uint8_t>* bgra)
{
    HBITMAP bitmap = nullptr;
    const SIZE size = static_picture_size(control);
    // A 100x50 client needs exactly 20000 bytes; any other size, a null pointer or an empty
    // control leaves bitmap null and clears the picture.
    if (bgra && bgra->size() == static_cast<size_t>(size.cx) * size.cy * 4 && size.cx > 0 && size.cy > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;  // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A failed CreateDIBSection leaves bitmap null, so the control is cleared rather than left
        // showing the old picture.
        if (bitmap) std::memcpy(bits, bgra->data(), bgra->size());
    }
    HGDIOBJ before = reinterpret_cast<HGDIOBJ>(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // STM_SETIMAGE returns the previous image, which is deleted here unless it is the bitmap just
    // set.
    if (before && before != bitmap) DeleteObject(before);
    // SS_BITMAP sizes the control to its bitmap; a picture of its own size keeps it as it was.
    if (!bitmap) InvalidateRect(control, nullptr, TRUE);
}
