#include "export_dialog.h"

#include "game_directory_prompt.h"
#include "gamedata/embedded_files.h"
#include "gamedata/game_directory.h"
#include "item_form.h"
#include "main_window.h"
#include "model/item_text_rules.h"
#include "package/export.h"
#include "package/package_format.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/message_boxes.h"

#include <commdlg.h>

#include <new>
#include <optional>
#include <string>

static const char* const MODEL_MISSING = "3D Model File could not be located, turn off Export 3D Model.";
static const char* const HUD_MODEL_MISSING = "3D Model HUD File could not be located, turn off Export 3D Model.";
static const char* const ICON_SHEET_MISSING =
    "'\\gamedata\\textures\\ui\\ui_icon_equipment.dds' could not be located, turn off Export Icon Sheet.";
static const char* const PACKAGE_UNAVAILABLE = "Failed to Alloc Heap Bytes.";
static const char* const MODEL_UNREADABLE = "Failed to Alloc Bytes for Model File.";
static const char* const HUD_MODEL_UNREADABLE = "Failed to Alloc Bytes for Model HUD File.";
static const char* const ICON_SHEET_UNREADABLE = "Failed to Alloc Bytes for Sheet File.";
static const char* const MODEL_PATH_UNSAFE =
    "The 3D Model path leads outside '\\gamedata\\meshes', where no installer would put its files. "
    "Please correct the 3D Model path or turn off Export 3D Model.";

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

static std::string not_written(const char* what, const std::string& path)
{
    return std::string("The ") + what + " could not be written to '" + path + "'. Export did not complete.";
}

// A game file to attach, read whole. An empty or unreadable file (a directory of that name, say) fails,
// as does one too large to hold in memory: a package must not carry an empty model or sheet.
static bool read_attachment(const std::string& game_directory, const std::string& relative_path, std::string& bytes)
{
    const std::optional<std::string> path = game_path(game_directory, relative_path);
    try {
        return path && read_file(native_path(*path), bytes) && !bytes.empty();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Everything after the Save dialog: the checks in their order, then the package and the installer.
// A refusal gives the disabled dialog back itself.
static bool write_export(HWND export_options, const std::string& save_path)
{
    const FoodItem item = read_food_item(main_window_handle());
    const std::string author = dialog_item_text(export_options, IDC_EXPORT_AUTHOR, EXPORT_OPTION_LIMIT);
    const std::string website = dialog_item_text(export_options, IDC_EXPORT_WEBSITE, EXPORT_OPTION_LIMIT);
    if (std::optional<std::string> refusal = export_refusal(item, author, website))
        return refuse(export_options, export_options, refusal->c_str());

    const bool with_model = is_ticked(export_options, IDC_EXPORT_MODEL);
    const bool with_icon_sheet = is_ticked(export_options, IDC_EXPORT_ICON_SHEET);
    // A package without attachments needs no game, so the directory prompt is not shown for it.
    const std::string game_directory = with_model || with_icon_sheet ? resolve_game_directory() : std::string();
    const std::string model_path = MESHES_DIRECTORY + item.model;
    const std::optional<std::string> hud_model_path = hud_model_relative_path(item.model);
    if (with_model) {
        // The installer refuses such a package, so it would be useless to whoever receives it.
        if (!model_path_is_safe(item.model)) return refuse(export_options, export_options, MODEL_PATH_UNSAFE);
        if (!model_path_is_valid(item.model)) {
            const std::string refusal = invalid_model_path_refusal(item.model, ItemSource::form);
            return refuse(export_options, export_options, refusal.c_str());
        }
        if (!game_file_exists(game_directory, model_path)) return refuse(export_options, export_options, MODEL_MISSING);
        if (!hud_model_path || !game_file_exists(game_directory, *hud_model_path))
            return refuse(export_options, export_options, HUD_MODEL_MISSING);
    }
    if (with_icon_sheet && !game_file_exists(game_directory, ICON_SHEET_DDS))
        return refuse(export_options, export_options, ICON_SHEET_MISSING);

    std::string model, hud_model, icon_sheet;
    PackageAttachments attachments;
    if (with_model) {
        if (!read_attachment(game_directory, model_path, model)) return refuse(export_options, export_options, MODEL_UNREADABLE);
        if (!read_attachment(game_directory, *hud_model_path, hud_model))
            return refuse(export_options, export_options, HUD_MODEL_UNREADABLE);
        attachments.model = &model;
        attachments.hud_model = &hud_model;
    }
    if (with_icon_sheet) {
        if (!read_attachment(game_directory, ICON_SHEET_DDS, icon_sheet))
            return refuse(export_options, export_options, ICON_SHEET_UNREADABLE);
        attachments.icon_sheet = &icon_sheet;
    }

    std::string package;
    try {
        package = build_package(item, author, website, export_user_name(user_name()), attachments);
    } catch (const std::bad_alloc&) {
        return refuse(export_options, export_options, PACKAGE_UNAVAILABLE);
    }
    scramble_package(package);

    // Each file is replaced whole or left as it was (a read-only package stays). A pair that was not
    // written is reported: a stale package beside a new installer would pass for the new item.
    const ExportPair pair = export_pair_paths(save_path);
    if (!replace_file(native_path(pair.package_path), package))
        return refuse(export_options, export_options, not_written("item package", pair.package_path).c_str());
    if (!write_embedded_file(EMBEDDED_INSTALLER_EXE, pair.installer_path))
        return refuse(export_options, export_options, not_written("installer", pair.installer_path).c_str());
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
