#include "gamedata/command_outcome.h"

std::string not_written_message(const std::string& not_done, const FileFailure& failure)
{
    std::string text = not_done + ": '" + failure.path + "' could not be written (" + failure.reason +
                       "). Nothing was changed.";
    if (failure.reason == file_fault_reason({FileFault::access_denied, 0}))
        text += " A game under Program Files can only be changed by a program started as administrator "
                "(right-click it and choose \"Run as administrator\").";
    return text;
}
