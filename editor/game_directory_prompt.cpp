#include "game_directory_prompt.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_discovery.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/dialogs.h"

#include <windows.h>

static std::string game_directory;     // the directory last found or typed
static bool directory_chosen = false;  // the prompt has been shown: the registry is not read again

// The prompt's answer, handed to its procedure with WM_INITDIALOG and kept as the dialog's user data.
struct DirectoryAnswer {
    bool given = false;  // "OK" was pressed
    std::string directory;
};

// "OK" takes the field's text whole, unchecked; the close box keeps the old directory. Every other
// command, Escape's included, is ignored.
static INT_PTR CALLBACK directory_prompt_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_DIRECTORY_OK) {
            DirectoryAnswer& answer = *dialog_data<DirectoryAnswer*>(dialog);
            answer.given = true;
            answer.directory = dialog_item_text(dialog, IDC_DIRECTORY_FIELD, MAX_GAME_PATH);
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void prompt_game_directory(HWND owner)
{
    DirectoryAnswer answer;
    show_dialog(IDD_DIRECTORY_PROMPT, owner, directory_prompt_proc, &answer);
    if (answer.given) game_directory = answer.directory;
    directory_chosen = true;
}

std::string known_game_directory()
{
    return directory_chosen ? game_directory : registry_game_directory();
}

std::string resolve_game_directory(HWND owner)
{
    if (directory_chosen) return game_directory;
    std::string found = registry_game_directory();
    if (!found.empty()) {
        game_directory = found;
        return game_directory;
    }
    prompt_game_directory(owner);
    return game_directory;
}
