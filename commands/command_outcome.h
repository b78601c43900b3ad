// What every command ends with (Cook, Install, Export, Remove, Reset Game Items, Delete Local
// Content): the text of its last message, whether it did its work, was refused before writing, or
// failed on a file, and that file with the system's reason. The windows show the message under
// outcome_title; simmerlok-cli prints it and chooses its exit status.
#pragma once

#include "gamedata/transaction.h"

#include <optional>
#include <string>

enum class OutcomeKind {
    success,
    refusal,  // stopped by a check before anything was written
    failure,  // a file could not be read or written; the game is as before
};

struct CommandOutcome {
    OutcomeKind kind = OutcomeKind::refusal;
    std::string message;
    std::optional<FileFailure> failure;  // the file behind a failure

    bool succeeded() const { return kind == OutcomeKind::success; }
};

inline CommandOutcome completed(const std::string& text)
{
    return {OutcomeKind::success, text, std::nullopt};
}

// A command that stopped before writing anything, saying why.
inline CommandOutcome refused(const std::string& text)
{
    return {OutcomeKind::refusal, text, std::nullopt};
}

inline CommandOutcome failed(const FileFailure& failure, const std::string& text)
{
    return {OutcomeKind::failure, text, failure};
}

inline const char* outcome_title(const CommandOutcome& outcome)
{
    return outcome.succeeded() ? "Success" : "Error";
}

// When access to the file was denied: a sentence (after a blank) telling the player that a game under
// Program Files needs the program started as administrator. Empty otherwise.
std::string administrator_hint(const FileFailure& failure);

// The failure "<not_done>: '<path>' could not be written (<reason>). Nothing was changed.", with the
// hint above. not_done is e.g. "The item was not cooked"; verb is "written" or "deleted".
CommandOutcome not_written(const std::string& not_done, const FileFailure& failure, const char* verb = "written");
