#include "installer_window.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "install.h"
#include "package/package_format.h"
#include "resource.h"

#include <shellapi.h>

std::string detect_game_directory()
{
    std::string directory = registry_game_directory();
    if (!directory.empty()) return directory;
    MessageBoxA(nullptr, "Could not auto-detect your S.T.A.L.K.E.R install directory.", "Notice",
                MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    return PLACEHOLDER_GAME_DIRECTORY;
}

void show_package_description(HWND window)
{
    std::string package;
    if (!load_package(installer_package_path(), package)) {
        MessageBoxA(nullptr, "Failed to Alloc Bytes.", "Error", MB_OK | MB_TOPMOST);
        return;
    }
    SetDlgItemTextA(window, IDC_DESCRIPTION, package_description(package).c_str());
}

void close_installer(HWND window)
{
    EndDialog(window, 0);
    ExitProcess(0);
}

static void set_dialog_icons(HWND window)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    SendMessageA(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL))));
    SendMessageA(window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconA(instance, MAKEINTRESOURCEA(IDI_LARGE))));
}

static void on_install(HWND window)
{
    char field[MAX_GAME_PATH + 1] = {};
    GetDlgItemTextA(window, IDC_GAME_DIRECTORY, field, sizeof field);
    const std::string game_directory = field;

    FoodItem item;
    std::string package;
    if (!read_package_item(item, package)) return;
    install_item(window, game_directory, item, package);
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
