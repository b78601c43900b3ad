#include "text_viewer.h"

#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"

#include <algorithm>

static bool viewer_open = false;

// What one opening of the viewer shows, handed to its procedure with WM_INITDIALOG.
struct ViewerRequest {
    const char* title;
    const std::string& text;
    const ViewerLayout& layout;
    HWND centre_on;
};

// Puts text at the end of the field and scrolls it into view.
static void viewer_append(HWND viewer, const std::string& text)
{
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_SETSEL, (WPARAM)-1, (LPARAM)-1);
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
    SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_SCROLLCARET, 0, 0);
}

static void lay_out_viewer(HWND viewer, const char* title, const ViewerLayout& layout)
{
    SetWindowTextA(viewer, title);
    SetWindowPos(viewer, nullptr, 0, 0, layout.window_width, layout.window_height, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(GetDlgItem(viewer, IDC_VIEWER_TEXT), nullptr, 0, 0, layout.text_width, layout.text_height,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// The viewer centred on window, moved and made smaller (its text with it) so that it lies within the
// work area of window's screen.
static void centre_within_screen(HWND viewer, HWND window, const ViewerLayout& layout)
{
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    RECT over;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen) || !GetWindowRect(window, &over))
        return;
    const RECT& area = screen.rcWork;
    const int width = std::min<int>(layout.window_width, area.right - area.left);
    const int height = std::min<int>(layout.window_height, area.bottom - area.top);
    const int left = std::clamp<int>((over.left + over.right - width) / 2, area.left, area.right - width);
    const int top = std::clamp<int>((over.top + over.bottom - height) / 2, area.top, area.bottom - height);
    SetWindowPos(viewer, nullptr, left, top, width, height, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(viewer, IDC_VIEWER_TEXT), nullptr, 0, 0, layout.text_width - (layout.window_width - width),
                 layout.text_height - (layout.window_height - height), SWP_NOMOVE | SWP_NOZORDER);
}

// No buttons and no commands: the viewer closes only by its close box.
static INT_PTR CALLBACK text_viewer_proc(HWND viewer, UINT message, WPARAM, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        set_dialog_icons(viewer);
        const ViewerRequest& request = *reinterpret_cast<const ViewerRequest*>(lparam);
        lay_out_viewer(viewer, request.title, request.layout);
        if (request.layout.end_in_view) {
            SetDlgItemTextA(viewer, IDC_VIEWER_TEXT, "");
            viewer_append(viewer, request.text);
        } else {
            SetDlgItemTextA(viewer, IDC_VIEWER_TEXT, request.text.c_str());
        }
        if (!request.centre_on) return TRUE;
        centre_within_screen(viewer, request.centre_on, request.layout);
        // Focused by the dialog manager, the text would be selected whole.
        SetFocus(GetDlgItem(viewer, IDC_VIEWER_TEXT));
        SendDlgItemMessageA(viewer, IDC_VIEWER_TEXT, EM_SETSEL, 0, 0);
        return FALSE;
    }
    case WM_CLOSE:
        viewer_open = false;
        EndDialog(viewer, 0);
        return TRUE;
    }
    return FALSE;
}

bool text_viewer_open()
{
    return viewer_open;
}

void open_text_viewer(HWND owner, const char* title, const std::string& text, const ViewerLayout& layout,
                      HWND centre_on)
{
    if (viewer_open) return;
    viewer_open = true;
    const ViewerRequest request = {title, text, layout, centre_on};
    show_dialog(IDD_TEXT_VIEWER, owner, text_viewer_proc, &request);
    viewer_open = false;  // also when the dialog could not be created
}
