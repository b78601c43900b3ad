#include "cook.h"

#include "game_directory_prompt.h"
#include "commands/cook_command.h"
#include "gamedata/item_store.h"
#include "item_form.h"
#include "resource.h"
#include "win32ui/command_run.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"
#include "win32ui/message_boxes.h"

// The Cook pipeline. cook_options is disabled while it runs and holds the "Supply to Traders" box;
// main_window holds the form and owns the messages.
static void cook_item(HWND cook_options, HWND main_window)
{
    const GameDirectory game_directory = resolve_game_directory(cook_options);
    const FoodItem item = read_food_item(main_window);
    // An item of that name that Simmerlok put in is replaced once the modder says so; the game's own
    // sections are refused by the command as ever.
    const std::optional<StoredRecord> ours = stored_record_named(game_directory, item.name);
    if (ours) {
        const std::string question = "'" + item.name + "' is already in the game (" + ours->record.how + " " +
                                     ours->record.when.substr(0, 16) + "). Replace it with this form?";
        if (!ask_yes_no(cook_options, question.c_str(), "Cook")) return;
    }
    run_command(cook_options, main_window, [&] {
        const bool supply_to_traders =
            SendDlgItemMessageA(cook_options, IDC_SUPPLY_TO_TRADERS, BM_GETCHECK, 0, 0) == BST_CHECKED;
        return cook_item_into_game(game_directory, item, supply_to_traders, ours.has_value());
    });
}

// The "Cook" button (and Escape, which sends its id 2) cooks; the dialog stays open until its close
// box is used. Its data is the main window.
static INT_PTR CALLBACK cook_options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_COOK_NOW) cook_item(dialog, dialog_data<HWND>(dialog));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_cook_options(HWND main_window)
{
    show_dialog(IDD_COOK_OPTIONS, main_window, cook_options_proc, main_window);
}
