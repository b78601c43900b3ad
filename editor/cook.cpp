#include "cook.h"

#include "game_directory_prompt.h"
#include "gamedata/cook_command.h"
#include "item_form.h"
#include "main_window.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/message_boxes.h"

bool cook_item(HWND cook_options, HWND main_window)
{
    const std::string game_directory = resolve_game_directory();
    EnableWindow(cook_options, FALSE);
    const bool supply_to_traders = SendDlgItemMessageA(cook_options, IDC_SUPPLY_TO_TRADERS, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const CommandOutcome outcome = cook_item_into_game(game_directory, read_food_item(main_window), supply_to_traders);
    if (!outcome.succeeded) return refuse(cook_options, main_window, outcome.message.c_str());
    EnableWindow(cook_options, TRUE);
    show_message(main_window, outcome.message.c_str(), "Success");
    return true;
}

// The "Cook" button (and Escape, which sends its id 2) cooks; the dialog stays open until its close
// box is used.
static INT_PTR CALLBACK cook_options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_COOK_NOW) cook_item(dialog, main_window_handle());
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_cook_options(HWND main_window)
{
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_COOK_OPTIONS), main_window,
                    cook_options_proc, 0);
}
