/*
 * Builds a command's failure from the file it failed on: not_done, the could_not_be text for the
 * verb, "Nothing was changed." and, only when access was denied, the administrator hint, so a
 * failure for any other reason ends after "Nothing was changed.".
 */
#include "commands/command_outcome.h"

std::string administrator_hint(const FileFailure& failure)
{
    // Every other fault gives the empty string, so nothing is added to the message.
    if (failure.error.fault != FileFault::access_denied) return std::string();
    return " A game under Program Files can only be changed by a program started as administrator "
           "(right-click it and choose \"Run as administrator\").";
}

CommandOutcome not_written(const std::string& not_done, const FileFailure& failure, const char* verb)
{
    return failed(failure,
                  not_done + ": " + could_not_be(verb, failure) + " Nothing was changed." + administrator_hint(failure));
}
