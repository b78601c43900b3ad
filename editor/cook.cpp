#include "cook.h"

#include "game_directory_prompt.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/stock_files.h"
#include "gamedata/string_table.h"
#include "gamedata/traders.h"
#include "item_form.h"
#include "main_window.h"
#include "model/item_text_rules.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/message_boxes.h"

static const char* const DIRECTORY_MISSING = "The install directory does not exist.";
static const char* const DIRECTORY_TOO_LONG =
    "The install directory path is too long: the game's configuration files under it would exceed "
    "259 characters. Nothing was written. Please choose a shorter directory with Set Directory.";
static const char* const NAME_EXISTS = "The name of the Item you are trying to create already exists.";

bool cook_item(HWND cook_options, HWND main_window)
{
    const std::string game_directory = resolve_game_directory();
    EnableWindow(cook_options, FALSE);
    if (game_directory.empty() || !path_exists(game_directory))
        return refuse(cook_options, main_window, DIRECTORY_MISSING);
    // A longer directory would make the writers refuse some files and not others: stop up front.
    if (!game_directory_fits(game_directory)) return refuse(cook_options, main_window, DIRECTORY_TOO_LONG);

    if (std::optional<std::string> blocked = stand_in_blocked_path(game_directory, false)) {
        const std::string text = "The item was not cooked: " + stand_in_refusal_reason(*blocked);
        return refuse(cook_options, main_window, text.c_str());
    }
    const FoodItem item = read_food_item(main_window);
    if (std::optional<std::string> refusal = item_text_refusal(item, ItemSource::form))
        return refuse(cook_options, main_window, refusal->c_str());

    ensure_stock_files(game_directory);
    if (item_already_defined(game_directory, item.name)) return refuse(cook_options, main_window, NAME_EXISTS);

    append_item_section(game_directory, item);
    add_string_table_entry(game_directory, item.name, item.description);
    if (SendDlgItemMessageA(cook_options, IDC_SUPPLY_TO_TRADERS, BM_GETCHECK, 0, 0) == BST_CHECKED)
        add_to_traders(game_directory, item.name);

    EnableWindow(cook_options, TRUE);
    show_message(main_window, "Cooking completed.", "Success");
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
