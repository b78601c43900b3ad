#include "commit_stop.h"

#include "gamedata/transaction.h"

#include <cstdlib>

namespace {

long stop_after = -1;

void stop_when_reached(int renames)
{
    if (renames == stop_after) std::_Exit(STOPPED_EXIT_CODE);
}

// Set up before main, so that a child process started with the variable stops in its first commit.
const bool stop_installed = [] {
    const char* value = std::getenv(STOP_AFTER_MOVE_VARIABLE);
    stop_after = value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : -1;
    if (stop_after >= 0) set_commit_rename_hook(stop_when_reached);
    return true;
}();

}  // namespace
