// Running a command that changes the game from a window, and showing how it ended.
#pragma once

#include "commands/command_outcome.h"

#include <windows.h>

#include <functional>

// Runs command with window disabled, so that no second click starts it meanwhile, and shows its
// outcome in a box owned by owner. A refusal or failure is shown as "Error" while window is still
// disabled and window is given back after it; a success gives window back first, then shows
// "Success".
void run_command(HWND window, HWND owner, const std::function<CommandOutcome()>& command);
