#include "game_directory_prompt.h"

#include "gamedata/game_directory.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"

#include <windows.h>

static std::string game_directory;     // the directory last found or typed
static bool directory_chosen = false;  // the prompt has been shown: the registry is not read again

// "OK" takes the field's text whole, unchecked; the close box keeps the old directory. Every other
// command, Escape's included, is ignored.
static INT_PTR CALLBACK directory_prompt_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_DIRECTORY_OK) {
            game_directory = dialog_item_text(dialog, IDC_DIRECTORY_FIELD, MAX_GAME_PATH);
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void prompt_game_directory()
{
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DIRECTORY_PROMPT), GetForegroundWindow(),
                    directory_prompt_proc, 0);
    directory_chosen = true;
}

std::string resolve_game_directory()
{
    if (directory_chosen) return game_directory;
    std::string found = registry_game_directory();
    if (!found.empty()) {
        game_directory = found;
        return game_directory;
    }
    prompt_game_directory();
    return game_directory;
}
