#include "export_dialog.h"

#include "commands/export_command.h"
#include "game_directory_prompt.h"
#include "gamedata/embedded_file_ids.h"
#include "item_form.h"
#include "platform/os.h"
#include "resource.h"
#include "win32ui/command_run.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/dialogs.h"
#include "win32ui/file_dialogs.h"

#include <commdlg.h>

#include <optional>
#include <string>

static bool is_ticked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Everything after the Save dialog, with export_options disabled. Text the package cannot carry is
// refused before the game directory is asked for; a package without attachments needs no game, so the
// prompt is not shown for it.
static CommandOutcome write_export(HWND export_options, HWND main_window, const std::string& save_path)
{
    const FoodItem item = read_food_item(main_window);
    ExportChoices choices;
    choices.author = dialog_item_text(export_options, IDC_EXPORT_AUTHOR, EXPORT_OPTION_LIMIT);
    choices.website = dialog_item_text(export_options, IDC_EXPORT_WEBSITE, EXPORT_OPTION_LIMIT);
    choices.with_model = is_ticked(export_options, IDC_EXPORT_MODEL);
    choices.with_icon_sheet = is_ticked(export_options, IDC_EXPORT_ICON_SHEET);
    if (std::optional<std::string> refusal = export_refusal(item, choices.author, choices.website))
        return refused(*refusal);

    const GameDirectory game_directory =
        choices.with_model || choices.with_icon_sheet ? resolve_game_directory(export_options) : GameDirectory();
    std::string installer;
    read_embedded_file(EMBEDDED_INSTALLER_EXE, installer);
    return write_export_pair(item, choices, game_directory, save_path, installer);
}

// The Export pipeline: Save dialog, checks, package and installer. export_options holds the attachment
// boxes and the author and website fields, and owns every message; main_window holds the form. Only
// the path's directory and base name are used. No overwrite question: an existing pair is simply
// replaced.
static void export_item(HWND export_options, HWND main_window)
{
    const std::optional<std::string> save_path = ask_file_path(
        FileDialog::save, export_options, "Executable (*.exe)\0*.exe\0", "exe", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    if (!save_path) return;
    run_command(export_options, export_options,
                [&] { return write_export(export_options, main_window, *save_path); });
}

// Only "Export" acts; Return (command 1) and Escape (command 2) do nothing. The dialog keeps its
// settings across Exports until its close box is used. Its data is the main window.
static INT_PTR CALLBACK export_options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_EXPORT_NOW) export_item(dialog, dialog_data<HWND>(dialog));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_export_options(HWND main_window)
{
    show_dialog(IDD_EXPORT_OPTIONS, main_window, export_options_proc, main_window);
}
