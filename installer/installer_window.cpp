#include "installer_window.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_discovery.h"
#include "install.h"
#include "model/maker.h"
#include "image/icon_picture.h"
#include "package/icon_sheet_merge.h"
#include "package/package_format.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/message_boxes.h"
#include "win32ui/static_picture.h"

#include <shellapi.h>

std::string detect_game_directory()
{
    std::string directory = registry_game_directory();
    if (!directory.empty()) return directory;
    show_message(nullptr, "Could not auto-detect your S.T.A.L.K.E.R install directory.", "Notice",
                 MB_ICONEXCLAMATION);
    return PLACEHOLDER_GAME_DIRECTORY;
}

// The item's icon from the package's own sheet, as the game draws it; none when the package carries no
// sheet that can be read or the item's cells are not on it.
static void show_package_icon(HWND window, PackageBytes package)
{
    const std::optional<PackageBytes> sheet = find_attachments(package)[static_cast<size_t>(AttachmentKind::icon_sheet)];
    if (!sheet || !read_sheet_layout(sheet->text(SHEET_HEADER_SIZE), sheet->size())) return;
    const std::string bytes = sheet->text();
    const std::optional<SheetLayout> layout = read_sheet_layout(bytes);
    const IconCells cells = icon_cells_of(package_item(package));
    if (!layout || !cells_on_sheet(*layout, cells)) return;
    HWND control = GetDlgItem(window, IDC_ICON_PICTURE);
    const SIZE size = static_picture_size(control);
    const std::vector<uint8_t> picture =
        icon_picture(*layout, bytes, cells, static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy));
    show_static_picture(control, &picture);
}

void show_package_description(HWND window)
{
    // Mapped, not read: the description needs only the package's first fields, and the idle
    // installer keeps nothing of a large package in memory.
    MappedFile package;
    if (!map_package(installer_package_path(), package)) {
        show_message(nullptr, "Failed to Alloc Bytes.", "Error");
        return;
    }
    SetDlgItemTextA(window, IDC_DESCRIPTION, package_description(stored_package(package.bytes())).c_str());
    show_package_icon(window, stored_package(package.bytes()));
}

void close_installer(HWND window)
{
    EndDialog(window, 0);
    ExitProcess(0);
}

static void on_install(HWND window)
{
    const GameDirectory game_directory = dialog_item_text(window, IDC_GAME_DIRECTORY, MAX_GAME_PATH);

    MappedFile package;
    if (!read_installer_package(package)) return;
    install_item(window, game_directory, package);
}

static void on_command(HWND window, WORD id)
{
    switch (id) {
    case IDC_INSTALL:
        on_install(window);
        break;
    case IDC_EXIT:
        close_installer(window);
        break;
    case IDC_BRAND:
        ShellExecuteA(window, nullptr, MAKER_WEBSITE, "", nullptr, SW_SHOWNORMAL);
        break;
    }
    // Every other id does nothing: 2 is Escape as well as the directory field's notifications, 1 is
    // Return while no push button has the focus.
}

INT_PTR CALLBACK installer_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(window);
        SetDlgItemTextA(window, IDC_GAME_DIRECTORY, detect_game_directory().c_str());
        show_package_description(window);
        return TRUE;
    case WM_COMMAND:
        on_command(window, LOWORD(wparam));
        return TRUE;
    case WM_CLOSE:
        close_installer(window);
        return TRUE;
    }
    return FALSE;
}
