/*
 * Builds the message texts a failed file operation ends with. The administrator hint is added only
 * when the failure's reason reads exactly like the words for access being denied.
 */
#include "gamedata/command_outcome.h"

std::string could_not_be(const char* verb, const FileFailure& failure)
{
    return "'" + failure.path + "' could not be " + verb + " (" + failure.reason + ").";
}

std::string administrator_hint(const FileFailure& failure)
{
    if (failure.reason != file_fault_reason({FileFault::access_denied, 0})) return std::string();
    return " A game under Program Files can only be changed by a program started as administrator "
           "(right-click it and choose \"Run as administrator\").";
}

std::string not_written_message(const std::string& not_done, const FileFailure& failure, const char* verb)
{
    return not_done + ": " + could_not_be(verb, failure) + " Nothing was changed." + administrator_hint(failure);
}
