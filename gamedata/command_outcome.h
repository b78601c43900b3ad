// What a command that changes the game (Cook, Install) ends with: the text of its last message box,
// titled "Success" or "Error". The programs only show it; a command-line tool prints it.
#pragma once

#include "gamedata/transaction.h"

#include <string>

struct CommandOutcome {
    bool succeeded = false;
    std::string message;
};

inline const char* outcome_title(const CommandOutcome& outcome)
{
    return outcome.succeeded ? "Success" : "Error";
}

// "<not_done>: '<path>' could not be written (<reason>). Nothing was changed.", with a hint about
// Program Files when access was denied. not_done is e.g. "The item was not cooked".
std::string not_written_message(const std::string& not_done, const FileFailure& failure);
