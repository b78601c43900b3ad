// The standard Open and Save dialogs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

enum class FileDialog { open, save };

// The path chosen in the standard Open or Save dialog owned by owner; nothing when the user cancelled
// or closed it. filter lists the file types as the dialog takes them ("name\0pattern\0", the list
// ended by one more \0), a name typed without extension gets default_extension, and flags are the
// dialog's OFN_ options. Paths are at most MAX_PATH characters.
std::optional<std::string> ask_file_path(FileDialog kind, HWND owner, const char* filter,
                                         const char* default_extension, DWORD flags);
