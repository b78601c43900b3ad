// The game's language as every command that touches the string table takes it (game_language.h):
// read before anything is written, so that a setting that cannot be used changes nothing.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_files.h"

#include <optional>
#include <string>

// Sets language and gives nothing; or gives the outcome that stops the command: the setting's
// refusal, or "<not_done>: '<archive>' could not be read (...)" when localization.ltx is not loose and
// an archive that might hold it cannot be read.
std::optional<CommandOutcome> read_command_language(GameFiles& view, const std::string& not_done, std::string& language);
