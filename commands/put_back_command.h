// Put Back: the configuration files and item records as they stood before the last Reset Game
// Items, Delete Local Content or Put Back, from the set it kept (gamedata/kept_sets.h).
#pragma once

#include "commands/command_outcome.h"

#include "gamedata/file_failure.h"
#include "gamedata/game_directory.h"

#include <optional>
#include <string>
#include <vector>

// Restores the newest kept set in one commit: each file byte for byte, a file that was missing
// deleted, the records as they were. What it replaces is kept as the next set (so a second Put Back
// undoes the first) and the restored set goes. Refused when the store keeps no set.
CommandOutcome put_back_kept_files(const GameDirectory& game_directory);

// The question the editor asks before it: what and when the newest set is; nothing when none is kept.
std::optional<std::string> put_back_question(const GameDirectory& game_directory);

// Keeps the files of a Reset or Delete (what: KEPT_BEFORE_RESET or KEPT_BEFORE_DELETION) and the
// records as they stand, in one commit of their own before the command changes anything; the
// outcome that stops the command (after not_done) when they cannot be kept. A file that cannot be
// read (another program holds it) is not kept: it is named in unkept, and the command leaves it be.
std::optional<CommandOutcome> keep_files_before(const GameDirectory& game_directory, const std::string& language,
                                                const char* what, const char* not_done,
                                                std::vector<FileFailure>& unkept);
