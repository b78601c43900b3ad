/*
 * Disables a window for a command's run and shows the command's outcome.
 */
#include "win32ui/command_run.h"

#include "win32ui/message_boxes.h"

void run_command(HWND window, HWND owner, const std::function<CommandOutcome()>& command)
{
    EnableWindow(window, FALSE);
    // command runs on the calling thread, so window stays disabled until it returns.
    const CommandOutcome outcome = command();
    if (outcome.succeeded()) EnableWindow(window, TRUE);
    show_message(owner, outcome.message.c_str(), outcome_title(outcome));
    if (!outcome.succeeded()) EnableWindow(window, TRUE);
}
