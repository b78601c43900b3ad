// The editor's entry point: one instance at a time, then the main window until it closes.
#include "gamedata/game_discovery.h"
#include "gamedata/game_lock.h"
#include "main_window.h"
#include "resource.h"
#include "win32ui/dialogs.h"

#include <windows.h>

static const char* const EDITOR_MUTEX = "Simmerlok#EXXRE32QW0S";

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Never closed: the mutex lives exactly as long as this process.
    CreateMutexA(nullptr, FALSE, EDITOR_MUTEX);
    if (GetLastError() == ERROR_ALREADY_EXISTS) ExitProcess(0);
    // A commit that a killed editor left half done is rolled back before anything reads the game;
    // unless another program holds the game's lock: then the commit may still be running.
    recover_unless_busy(registry_game_directory());
    show_dialog(IDD_MAIN, nullptr, main_window_proc);
    return 0;  // only when the window could not be created; close_editor ends the process
}
