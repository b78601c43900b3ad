#include "text_viewer.h"

#include "editor/logic/auto_debug_report.h"
#include "editor/logic/icon_table.h"
#include "game_directory_prompt.h"
#include "gamedata/game_directory.h"
#include "item_form.h"
#include "main_window.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"

#include <windows.h>

#include <string>

static bool viewer_open = false;

// What one opening of the viewer shows, handed to its procedure with WM_INITDIALOG.
struct ViewerRequest {
    ViewerMode mode;
};

// Caption and sizes in pixels of each mode; the template's size only centres the window.
struct ViewerLayout {
    const char* caption;
    int window_width, window_height;
    int text_width, text_height;
};
static const ViewerLayout AUTO_DEBUG_LAYOUT = {"Auto Debug", 290, 150, 285, 130};
static const ViewerLayout ICON_LIST_LAYOUT = {"Icon List", 195, 235, 190, 215};

// The text of one field of the main window, whole: the report cuts each reading itself.
static std::string whole_text(HWND main_window, int id)
{
    return dialog_item_text(main_window, id, static_cast<size_t>(GetWindowTextLengthA(GetDlgItem(main_window, id))));
}

static uint32_t whole_number(HWND main_window, int id)
{
    return GetDlgItemInt(main_window, id, nullptr, FALSE);
}

// The Auto Debug report of the form as it stands now. The model check is the one look at the disk.
static std::string auto_debug_text(HWND main_window)
{
    AutoDebugForm form;
    form.name = whole_text(main_window, IDC_FOOD_NAME);
    form.grid_width = whole_number(main_window, IDC_GRID_WIDTH);
    form.grid_height = whole_number(main_window, IDC_GRID_HEIGHT);
    form.cost = whole_number(main_window, IDC_FOOD_COST);
    form.icon_x = whole_number(main_window, IDC_ICON_X);
    form.icon_y = whole_number(main_window, IDC_ICON_Y);
    form.weight_text = whole_text(main_window, IDC_FOOD_WEIGHT);
    form.property_value_text = whole_text(main_window, IDC_PROPERTY_VALUE);
    form.model_text = whole_text(main_window, IDC_FOOD_MODEL);
    form.description_text = whole_text(main_window, IDC_FOOD_DESCRIPTION);
    form.property_lines = read_food_item(main_window).properties;
    const bool model_exists = game_file_exists(resolve_game_directory(), auto_debug_model_path(form.model_text));
    return auto_debug_report(form, model_exists);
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
static INT_PTR CALLBACK text_viewer_proc(HWND viewer, UINT message, WPARAM, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        set_dialog_icons(viewer);
        // Computed afresh each time a viewer opens; the Icon List shows its table from the top.
        const ViewerRequest& request = *reinterpret_cast<const ViewerRequest*>(lparam);
        if (request.mode == ViewerMode::icon_list) {
            lay_out_viewer(viewer, ICON_LIST_LAYOUT);
            SetDlgItemTextA(viewer, IDC_VIEWER_TEXT, ICON_TABLE);
        } else {
            lay_out_viewer(viewer, AUTO_DEBUG_LAYOUT);
            SetDlgItemTextA(viewer, IDC_VIEWER_TEXT, "");
            viewer_append(viewer, auto_debug_text(main_window_handle()));
        }
        return TRUE;
    }
    case WM_CLOSE:
        viewer_open = false;
        EndDialog(viewer, 0);
        return TRUE;
    }
    return FALSE;
}

void open_text_viewer(ViewerMode mode)
{
    if (viewer_open) return;
    viewer_open = true;
    const ViewerRequest request = {mode};
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TEXT_VIEWER), nullptr, text_viewer_proc,
                    reinterpret_cast<LPARAM>(&request));
    viewer_open = false;  // also when the dialog could not be created
}
