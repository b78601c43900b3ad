// The only code that touches the operating system. Two implementations: os_win32.cpp (ANSI Win32
// calls) and os_posix.cpp (used by the native test build). Paths are single-byte text, never
// converted. Every function reports failure with false or an empty result; none throws.
#pragma once

#include <string>
#include <vector>

// The longest full path the programs handle (a 260-character buffer with its terminator).
constexpr size_t MAX_GAME_PATH = 259;

// Turns a path built from the game's backslash-separated relative paths into this system's form.
std::string native_path(const std::string& path);

// Reads the whole file into bytes. False when it cannot be opened or read (missing, locked, directory).
bool read_file(const std::string& path, std::string& bytes);

// Writes bytes to a temporary file beside path, then moves it over path, so that a failure leaves the
// old file whole. Refuses (false, nothing changed) when path is a read-only file or a directory, or
// longer than MAX_GAME_PATH, which Windows' ANSI calls cannot reach.
bool replace_file(const std::string& path, const std::string& bytes);

// Appends bytes to path, creating the file when missing. Refuses a read-only file.
bool append_file(const std::string& path, const std::string& bytes);

// True when anything, a file or a directory, exists at path.
bool path_exists(const std::string& path);

// True when path is an existing file that may not be written (Win32 read-only attribute; on POSIX the
// owner's write bit is clear, tested directly because the tests run as root).
bool is_read_only(const std::string& path);

// Creates one directory; its parent must exist.
bool create_directory(const std::string& path);

// Clears the read-only (and hidden and system) attributes of an existing file.
bool make_writable(const std::string& path);

// Deletes a file (not a directory).
bool delete_file(const std::string& path);

// The game's install path from HKLM\Software\GSC Game World\STALKER-SHOC, value InstallPath; empty
// when missing or longer than MAX_GAME_PATH. On POSIX, where there is no registry, the test-only
// environment variable SIMMERLOK_INSTALL_PATH stands in for it.
std::string registry_install_path();

// The log-on name of the user running the program; empty when the system gives none.
std::string user_name();

// The bytes of a file embedded in the running program under a numeric id (Win32: resource of type
// "BINARY"; POSIX: the generated table). False when there is no such file.
bool read_embedded_file(int id, std::string& bytes);

// The process's current directory; empty when the system gives none or it is longer than MAX_GAME_PATH.
std::string current_directory();

// The full path of the running program's executable; empty when the system gives none or it is
// longer than MAX_GAME_PATH.
std::string program_path();

// The names of the files (not directories) directly in a directory, sorted. Empty when it is missing.
std::vector<std::string> files_in_directory(const std::string& path);

// The local time now, "yyyy-mm-dd hh:mm:ss".
std::string local_time_text();
