#include "main_window.h"

#include "about_dialog.h"
#include "auto_debug.h"
#include "check_game.h"
#include "commands/put_back_command.h"
#include "commands/recovery_commands.h"
#include "cook.h"
#include "editor/logic/icon_table.h"
#include "export_dialog.h"
#include "game_directory_prompt.h"
#include "icon_picture.h"
#include "pick_icon_dialog.h"
#include "item_file_dialogs.h"
#include "item_form.h"
#include "game_item_dialogs.h"
#include "resource.h"
#include "text_viewer.h"
#include "win32ui/command_run.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/escape_key.h"
#include "win32ui/message_boxes.h"

// The table is taller than its field: it opens at its top.
static const ViewerLayout ICON_LIST_LAYOUT = {195, 235, 190, 215, false};

void close_editor(HWND window)
{
    EndDialog(window, 0);
    ExitProcess(0);
}

// The Recovery menu's operations run only when the user answers OK.
static bool confirmed(HWND window, const char* text)
{
    return ask_ok_cancel(window, text, "Warning");
}

// Put Back names what it would restore and asks first; with nothing kept it says so.
static void put_back(HWND window)
{
    const GameDirectory game_directory = resolve_game_directory(window);
    const std::optional<std::string> question = put_back_question(game_directory);
    if (question && !ask_yes_no(window, question->c_str(), "Put Back")) return;
    run_command(window, window, [&] { return put_back_kept_files(game_directory); });
}

// Reset and Delete say nothing when they are done; only a refusal or a failure is shown.
static void show_failure(HWND window, const CommandOutcome& outcome)
{
    if (!outcome.succeeded()) show_message(window, outcome.message.c_str(), "Error");
}

static void on_command(HWND window, int command)
{
    switch (command) {
    case IDC_CLEAR_ALL:
        clear_item_form(window);
        break;
    case IDC_CLEAR_PROPERTIES:
        clear_property_list(window);
        break;
    case IDC_ADD_PROPERTY:
        add_property_line(window);
        break;
    case IDC_COOK:
        open_cook_options(window);
        break;
    case IDC_EXPORT:
        open_export_options(window);
        break;
    case IDM_ABOUT:
        open_about(window);
        break;
    case IDM_OPEN_FROM_GAME:
        open_item_from_game(window);
        break;
    case IDM_OPEN_ITEM:
        open_item(window);
        break;
    case IDM_SAVE_ITEM_AS:
        save_item_as(window);
        break;
    case IDM_EXIT:
        close_editor(window);
        break;
    case IDM_RESET_GAME_ITEMS:
        if (confirmed(window, "This will reset all Game Item Files back to their original state."))
            show_failure(window, reset_stock_files(resolve_game_directory(window)));
        break;
    case IDM_DELETE_LOCAL_CONTENT:
        if (confirmed(window, "This will delete all of the local content relative to Item Modification."))
            show_failure(window, delete_stock_files(resolve_game_directory(window)));
        break;
    case IDM_PUT_BACK:
        put_back(window);
        break;
    case IDM_REMOVE_ITEM:
        open_remove_item(window);
        break;
    case IDM_ICONS_LIST:  // owned by no window, so the form stays usable beside it
        open_text_viewer(nullptr, "Icon List", ICON_TABLE, ICON_LIST_LAYOUT);
        break;
    case IDM_PICK_ICON:
        open_pick_icon(window);
        break;
    case IDM_AUTO_DEBUG:
        open_auto_debug(window);
        break;
    case IDM_CHECK_GAME:
        open_check_game(window);
        break;
    case IDM_SET_DIRECTORY:
        prompt_game_directory(window);
        update_icon_picture(window);  // the sheet of the game just given
        break;
    }
}

INT_PTR CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(window);
        // Escape in the description field would post WM_CLOSE and lose the form.
        ignore_escape(GetDlgItem(window, IDC_FOOD_DESCRIPTION));
        fill_item_form(window);
        update_icon_picture(window);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wparam) == EN_CHANGE) {
            const int field = LOWORD(wparam);
            if (field == IDC_GRID_WIDTH || field == IDC_GRID_HEIGHT || field == IDC_ICON_X || field == IDC_ICON_Y)
                icon_fields_changed(window);
            return TRUE;
        }
        on_command(window, LOWORD(wparam));
        return TRUE;
    case WM_TIMER:
        if (wparam == ICON_PICTURE_TIMER) update_icon_picture(window);
        return TRUE;
    case WM_DESTROY:
        forget_icon_picture(window);
        forget_game_directory(window);
        break;
    case WM_CLOSE:  // the close box; Escape in the description field is kept from sending it
        close_editor(window);
        break;
    }
    return FALSE;
}
