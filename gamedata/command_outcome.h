// What a command that changes the game (Cook, Install, Reset, Delete) ends with: the text of its last message box,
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

// A command that stopped before writing anything, saying why.
inline CommandOutcome refused(const std::string& text)
{
    return {false, text};
}

// What Cook, Install and the command line say when the game directory names no directory.
constexpr const char* INSTALL_DIRECTORY_MISSING = "The install directory does not exist.";

// "'<path>' could not be <verb> (<reason>)."
std::string could_not_be(const char* verb, const FileFailure& failure);

// When access to the file was denied: a sentence (after a blank) telling the player that a game under
// Program Files needs the program started as administrator. Empty otherwise.
std::string administrator_hint(const FileFailure& failure);

// "<not_done>: '<path>' could not be written (<reason>). Nothing was changed.", with the hint above.
// not_done is e.g. "The item was not cooked"; verb is "written" or "deleted".
std::string not_written_message(const std::string& not_done, const FileFailure& failure, const char* verb = "written");
