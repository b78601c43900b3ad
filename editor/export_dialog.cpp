#include "export_dialog.h"

#include "game_directory_prompt.h"
#include "gamedata/embedded_files.h"
#include "item_form.h"
#include "main_window.h"
#include "package/export.h"
#include "platform/os.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/message_boxes.h"

#include <commdlg.h>

#include <optional>
#include <string>

// The path chosen in the Save dialog; nothing when the user cancelled or closed it. Only its directory
// and base name are used. No overwrite question: an existing pair is simply replaced.
static std::optional<std::string> ask_save_path(HWND export_options)
{
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = export_options;
    dialog.lpstrFilter = "Executable (*.exe)\0*.exe\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "exe";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&dialog)) return std::nullopt;
    return std::string(path);
}

static bool is_ticked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Everything after the Save dialog. Text the package cannot carry is refused before the game directory
// is asked for; a package without attachments needs no game, so the prompt is not shown for it. A
// refusal gives the disabled dialog back itself.
static bool write_export(HWND export_options, const std::string& save_path)
{
    const FoodItem item = read_food_item(main_window_handle());
    ExportChoices choices;
    choices.author = dialog_item_text(export_options, IDC_EXPORT_AUTHOR, EXPORT_OPTION_LIMIT);
    choices.website = dialog_item_text(export_options, IDC_EXPORT_WEBSITE, EXPORT_OPTION_LIMIT);
    choices.with_model = is_ticked(export_options, IDC_EXPORT_MODEL);
    choices.with_icon_sheet = is_ticked(export_options, IDC_EXPORT_ICON_SHEET);
    if (std::optional<std::string> refusal = export_refusal(item, choices.author, choices.website))
        return refuse(export_options, export_options, refusal->c_str());

    const std::string game_directory =
        choices.with_model || choices.with_icon_sheet ? resolve_game_directory() : std::string();
    std::string installer;
    read_embedded_file(EMBEDDED_INSTALLER_EXE, installer);
    if (std::optional<std::string> refusal = write_export_pair(item, choices, game_directory, save_path, installer))
        return refuse(export_options, export_options, refusal->c_str());
    return true;
}

bool export_item(HWND export_options)
{
    const std::optional<std::string> save_path = ask_save_path(export_options);
    if (!save_path) return false;
    EnableWindow(export_options, FALSE);
    if (!write_export(export_options, *save_path)) return false;
    EnableWindow(export_options, TRUE);
    return true;
}

// Only "Export" acts; Return (command 1) and Escape (command 2) do nothing. The dialog keeps its
// settings across Exports until its close box is used.
static INT_PTR CALLBACK export_options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_EXPORT_NOW && export_item(dialog))
            show_message(dialog, "Export Completed.", "Success");
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_export_options(HWND main_window)
{
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXPORT_OPTIONS), main_window,
                    export_options_proc, 0);
}
