// Export: the form's item as an installer and an item package side by side, for other players.
#pragma once

#include <windows.h>

// Runs the Export Options dialog modally over the main window until its close box is used.
void open_export_options(HWND main_window);

// The Export pipeline: Save dialog, checks, package and installer. export_options is disabled while it
// runs, holds the attachment boxes and the author and website fields, and owns every message. True
// only when both files were written; false when the Save dialog was cancelled, a check stopped it or
// a file of the pair could not be written.
bool export_item(HWND export_options);
