// Install: the window's part around the core's install command.
#include "install.h"

#include "commands/install_command.h"
#include "package/package_format.h"
#include "win32ui/command_run.h"
#include "win32ui/message_boxes.h"

// On failure it shows an error box with no owner and returns false, and on_install then stops
// before anything is installed.
bool read_installer_package(MappedFile& package)
{
    if (map_package(installer_package_path(), package)) return true;
    show_message(nullptr, "Failed to Alloc Bytes.", "Error");
    return false;
}

void install_item(HWND window, const GameDirectory& game_directory, const MappedFile& package)
{
    // The lambda holds references to game_directory and package, so both must outlive its call.
    run_command(window, window,
                [&] { return install_package_into_game(game_directory, stored_package(package.bytes())); });
}
