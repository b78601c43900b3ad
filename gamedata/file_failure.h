// A file that stopped a command, and the words that tell the player why: the one place every
// floor above (the commit, Check Game, the commands, the front ends) takes them from.
#pragma once

#include "platform/os.h"

#include <string>

// The file that stopped a command and why; file_fault_reason words it for the player.
struct FileFailure {
    std::string path;
    FileError error;
    bool reading = false;  // it could not be read (else: not written, or not deleted)
};

// A file that could not be read.
inline FileFailure read_failure(const std::string& path, const FileError& error)
{
    return {path, error, true};
}

// The reason a failed file operation gives the player, in words ("it is read-only", "the disk is
// full"); the system's number only where no words fit ("the system refused it, error 1234").
std::string file_fault_reason(const FileError& error);

// "'<path>' could not be <verb> (<reason>)."; the verb is "read" for a file that could not be read.
std::string could_not_be(const char* verb, const FileFailure& failure);
