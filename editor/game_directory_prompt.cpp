#include "game_directory_prompt.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_discovery.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialog_text.h"
#include "win32ui/dialogs.h"

#include <windows.h>

namespace {

// The editor's game directory, kept by its main window (the root owner of every window the player
// acts in) for as long as it lives.
struct EditorGameDirectory {
    std::string directory;  // the directory last found or typed
    bool chosen = false;    // the prompt has been shown: the registry is not read again
};

constexpr const char* DIRECTORY_PROPERTY = "simmerlok.game_directory";

EditorGameDirectory& editor_game_directory(HWND window)
{
    HWND main_window = GetAncestor(window, GA_ROOTOWNER);
    return window_state<EditorGameDirectory>(main_window ? main_window : window, DIRECTORY_PROPERTY);
}

}  // namespace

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
    EditorGameDirectory& kept = editor_game_directory(owner);
    if (answer.given) kept.directory = answer.directory;
    kept.chosen = true;
}

GameDirectory known_game_directory(HWND window)
{
    const EditorGameDirectory& kept = editor_game_directory(window);
    return kept.chosen ? kept.directory : registry_game_directory();
}

GameDirectory resolve_game_directory(HWND owner)
{
    EditorGameDirectory& kept = editor_game_directory(owner);
    if (kept.chosen) return kept.directory;
    std::string found = registry_game_directory();
    if (!found.empty()) {
        kept.directory = found;
        return kept.directory;
    }
    prompt_game_directory(owner);
    return kept.directory;
}

void forget_game_directory(HWND main_window)
{
    forget_window_state<EditorGameDirectory>(main_window, DIRECTORY_PROPERTY);
}
