// The editor's game directory: from the registry until the user is asked once, then what the user
// typed (possibly nothing) until the editor ends.
#pragma once

#include <string>

// The game directory to use now. Reads the registry while the prompt has not been shown; when the
// registry gives nothing usable, shows the prompt (once per run of the editor).
std::string resolve_game_directory();

// Shows the directory prompt ("Set Directory"); from then on the registry is no longer read.
void prompt_game_directory();
