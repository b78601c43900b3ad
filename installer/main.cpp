// The installer's entry point: one instance at a time, then the installer window until it closes.
#include "installer_window.h"
#include "gamedata/game_discovery.h"
#include "gamedata/game_lock.h"
#include "resource.h"
#include "win32ui/dialogs.h"

#include <windows.h>

static const char* const INSTALLER_MUTEX = "Simmerlok_Installer#EFT634DKF5E";

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Never closed: the mutex lives exactly as long as this process.
    CreateMutexA(nullptr, FALSE, INSTALLER_MUTEX);
    if (GetLastError() == ERROR_ALREADY_EXISTS) ExitProcess(0);
    // A commit cut short by a killed process is undone before anything reads the game's files, unless
    // another program holds the game's lock (its commit may be running); what cannot be undone now is
    // left to the next command that writes.
    recover_unless_busy(registry_game_directory());
    show_dialog(IDD_INSTALLER, nullptr, installer_window_proc);
    return 0;  // only when the window could not be created; close_installer ends the process
}
