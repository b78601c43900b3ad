#include "text_viewer.h"

#include "dialog_support.h"
#include "main_window.h"
#include "resource.h"

#include <windows.h>

#include <string>

static unsigned viewer_mode = VIEWER_AUTO_DEBUG;  // written only when a viewer opens
static bool viewer_open = false;

// Caption and sizes in pixels of each mode; the template's size only centres the window.
struct ViewerLayout {
    const char* caption;
    int window_width, window_height;
    int text_width, text_height;
};
static const ViewerLayout VIEWER_LAYOUTS[] = {
    {"Auto Debug", 290, 150, 285, 130},  // VIEWER_AUTO_DEBUG
    {"Icon List", 195, 235, 190, 215},   // VIEWER_ICON_LIST
};

// The one place that decides what a viewer shows, computed afresh each time one opens.
// Hook: the Auto Debug report over the form of main_window and the icon table come from
// editor/logic; until they are wired in, the viewer opens empty.
static std::string viewer_text(unsigned mode, HWND main_window)
{
    (void)mode;
    (void)main_window;
    return std::string();
}

// Puts text at the end of the field and scrolls it into view.
static void viewer_append(HWND viewer, const std::string& text)
{
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_SETSEL, (WPARAM)-1, (LPARAM)-1);
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_SCROLLCARET, 0, 0);
}

static void lay_out_viewer(HWND viewer, const ViewerLayout& layout)
{
    SetWindowTextA(viewer, layout.caption);
    SetWindowPos(viewer, nullptr, 0, 0, layout.window_width, layout.window_height, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(GetDlgItem(viewer, IDC_VIEWER_TEXT), nullptr, 0, 0, layout.text_width, layout.text_height,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// No buttons and no commands: the viewer closes only by its close box.
static INT_PTR CALLBACK text_viewer_proc(HWND viewer, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(viewer);
        lay_out_viewer(viewer, VIEWER_LAYOUTS[viewer_mode]);
        SetDlgItemTextA(viewer, IDC_VIEWER_TEXT, "");
        viewer_append(viewer, viewer_text(viewer_mode, main_window_handle()));
        return TRUE;
    case WM_CLOSE:
        viewer_open = false;
        EndDialog(viewer, 0);
        return TRUE;
    }
    return FALSE;
}

void open_text_viewer(unsigned mode)
{
    if (viewer_open || mode >= std::size(VIEWER_LAYOUTS)) return;
    viewer_mode = mode;
    viewer_open = true;
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TEXT_VIEWER), nullptr, text_viewer_proc, 0);
    viewer_open = false;  // also when the dialog could not be created
}
