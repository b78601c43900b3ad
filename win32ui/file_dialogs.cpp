/*
 * Fills one OPENFILENAMEA and runs the Open or Save dialog chosen by kind, returning the picked
 * path.
 */
#include "win32ui/file_dialogs.h"

#include <commdlg.h>

std::optional<std::string> ask_file_path(FileDialog kind, HWND owner, const char* filter,
                                         const char* default_extension, DWORD flags)
{
    // Empty at the start, so the dialog opens with no file name filled in.
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog = {};
    // The size without the newer trailing members, which every Windows and Wine accepts.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    // nMaxFile counts characters; sizeof a char array is its length, MAX_PATH.
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = default_extension;
    dialog.Flags = flags;
    const BOOL chosen = kind == FileDialog::save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    // Cancel, close, and failures such as a too-small buffer all return false, so each reads as
    // nothing chosen.
    if (!chosen) return std::nullopt;
    return std::string(path);
}
