// The only code that touches the operating system. Two implementations: os_win32.cpp (ANSI Win32
// calls) and os_posix.cpp (used by the native test build). Paths are single-byte text, never
// converted. Every function reports failure with false or an empty result; none throws.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest full path the programs handle (a 260-character buffer with its terminator).
constexpr size_t MAX_GAME_PATH = 259;

// Turns a path built from the game's backslash-separated relative paths into this system's form.
std::string native_path(const std::string& path);

// Why a file operation failed, so that a message can say it in the player's words.
enum class FileFault {
    none,
    read_only,           // the read-only attribute (POSIX: the owner's write bit is clear)
    hidden_or_system,    // the hidden or system attribute (Win32 only)
    in_use,              // another program holds it open (sharing or lock violation)
    access_denied,       // the system refuses, e.g. a folder under Program Files without elevation
    disk_full,
    directory_in_place,  // a directory where a file is to be
    path_too_long,       // longer than MAX_GAME_PATH
    exists,              // something is already at a path that must be free
    missing,             // the file, or a directory on its path, is not there
    out_of_memory,       // the file is larger than the memory the program can have
    not_recognised,      // the bytes were read but are not in the format the program expects
    foreign_archive,     // not laid out as a game archive this program can read
    damaged,             // in its format, but cut short or with numbers or data that do not add up
    other,               // see the code
};

struct FileError {
    FileFault fault = FileFault::none;
    unsigned long code = 0;  // the system's error number (GetLastError, errno); 0 for the layer's own checks
};

// Reads the whole file into bytes. False when it cannot be opened or read (missing, locked, directory)
// or when there is not memory enough to hold it.
bool read_file(const std::string& path, std::string& bytes, FileError& error);
bool read_file(const std::string& path, std::string& bytes);

// The size of an existing file. False when it cannot be looked at (missing, a directory, no access).
bool file_size(const std::string& path, uint64_t& size, FileError& error);

// Reads size bytes from offset of a file into bytes without reading the rest (archives run to GBs);
// fewer only where the file ends first. False when the file cannot be opened or read, or when there
// is not memory enough for size bytes.
bool read_file_range(const std::string& path, uint64_t offset, size_t size, std::string& bytes, FileError& error);
// A whole file mapped read-only into memory: the system pages its bytes in from its cache as they
// are read, so a large package is neither copied nor zero-filled first. The view lives as long as
// the MappedFile; the file must not be shortened meanwhile.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    std::string_view bytes() const { return {static_cast<const char*>(view_), size_}; }

private:
    friend bool map_file(const std::string& path, MappedFile& mapped, FileError& error);
    MappedFile(const void* view, size_t size) : view_(view), size_(size) {}
    void release();
    const void* view_ = nullptr;
    size_t size_ = 0;
};

// Maps the file at path (an empty file gives an empty view). False when it cannot be opened or
// mapped (missing, locked, a directory, no address space left), mapped unchanged.
bool map_file(const std::string& path, MappedFile& mapped, FileError& error);

// Takes the next piece of a stream of bytes; false stops the stream (the taker says why).
using ByteSink = std::function<bool(std::string_view)>;

// Reads the file at path a piece of at most READ_CHUNK bytes at a time and gives each piece to take,
// in order, so that memory does not grow with the file. False when it cannot be opened or read
// (error says why), or as soon as take returns false.
constexpr size_t READ_CHUNK = 1 << 20;
bool read_file_in_chunks(const std::string& path, FileError& error, const ByteSink& take);

// Produces a file's bytes piece by piece: gives each piece to write, in order. False as soon as write
// returns false (write has set error), or when the source itself cannot go on (it sets error).
using ByteSource = std::function<bool(const ByteSink& write, FileError& error)>;

// A source of bytes held by the caller, given as one piece.
ByteSource bytes_source(std::string_view bytes);

// Writes bytes to a temporary file beside path, then moves it over path, so that a failure leaves the
// old file whole. Refuses (false, nothing changed) when path is a read-only file or a directory, or
// longer than MAX_GAME_PATH, which Windows' ANSI calls cannot reach. error, when given, says why.
bool replace_file(const std::string& path, std::string_view bytes, FileError* error = nullptr);

// What would keep a new file from being moved to path, checked without writing anything: the path's
// length, a directory in its place, the read-only attribute (unless read_only_allowed) and, when
// hidden_counts, the hidden or system attribute. FileFault::none when nothing does.
FileError write_obstacle(const std::string& path, bool read_only_allowed, bool hidden_counts);

// Whether a file written is left to the system's cache, or written through to the disk before it is
// closed (a commit's files: a power cut after that leaves their bytes whole). Flushing through the
// handle that wrote spares opening the file again for it.
enum class Durability { cached, flushed };

// Writes bytes to a new file with a free temporary name ("~<hex>") in the directory of path and
// gives its name. False, nothing left behind, when no such file can be written.
bool write_temporary_beside(const std::string& path, std::string_view bytes, std::string& temporary,
                            FileError& error, Durability durability = Durability::cached);

// Calls attempt with each temporary name "~<hex>" in the directory of path, until attempt succeeds
// (true, name holds it) or fails with another fault than FileFault::exists (false, error says why).
bool try_temporary_names(const std::string& path, std::string& name, FileError& error,
                         const std::function<bool(const std::string&)>& attempt);

// Creates a file that must not exist yet and writes bytes to it; FileFault::exists when something is
// at path. A file that cannot be written whole is removed again.
bool create_new_file(const std::string& path, std::string_view bytes, FileError& error,
                     Durability durability = Durability::cached);
// The same with bytes that source produces in pieces, each written as it comes.
bool create_new_file(const std::string& path, const ByteSource& source, FileError& error,
                     Durability durability = Durability::cached);

// Renames from to to in the same directory. With replace, a file at to is replaced (never a read-only
// one); without, something at to makes it fail with FileFault::exists.
bool move_file(const std::string& from, const std::string& to, bool replace, FileError& error);

// Appends bytes to path, creating the file when missing. Refuses a read-only file; error says why
// it failed.
bool append_file(const std::string& path, const std::string& bytes, FileError& error,
                 Durability durability = Durability::cached);

// True when anything, a file or a directory, exists at path.
bool path_exists(const std::string& path);

// True when a directory exists at path.
bool directory_exists(const std::string& path);

// True when the existing files or directories a and b lie on one volume, so that a file can be
// renamed from one to the other (a junction or a symbolic link may lead elsewhere). False when
// either cannot be looked at.
bool on_same_volume(const std::string& a, const std::string& b);

// True when path is an existing file that may not be written (Win32 read-only attribute; on POSIX the
// owner's write bit is clear, tested directly because the tests run as root).
bool is_read_only(const std::string& path);

// True when path is an existing file with the hidden or system attribute (never on POSIX).
bool is_hidden_or_system(const std::string& path);

// True when path is a symbolic link (to a file or a folder), a junction or other reparse point, or a
// file with more than one name (hard links): renaming it would carry another file's bytes along, or
// leave them shared, and writing below a linked folder writes elsewhere.
bool is_linked_file(const std::string& path);

// Writes what the system still holds in memory of the file at path to the disk, so that a power cut
// after this leaves its bytes whole; for a file this program did not write itself (see Durability).
bool flush_file(const std::string& path, FileError& error);

// Writes the directory's entries (names made, renamed or removed in it) to the disk. Windows keeps
// them in the volume's own journal: there it does nothing.
bool flush_directory(const std::string& path, FileError& error);

// An exclusive lock on a whole file, held until the FileLock is destroyed (or the process ends).
// Locks exclude each other between processes, Windows programs under Wine and native ones alike,
// and between two opens of the file in one process.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = NO_HANDLE; }
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock() { release(); }

    bool held() const { return handle_ != NO_HANDLE; }
    void release();

private:
    friend bool try_lock_whole_file(const std::string& path, FileLock& lock, FileError& error);
    static constexpr std::intptr_t NO_HANDLE = -1;
    std::intptr_t handle_ = NO_HANDLE;  // the file descriptor (POSIX) or HANDLE (Win32) holding the lock
};

// Opens path, creating an empty file when it is missing (the file is never deleted: another
// program may be waiting on it), and locks it whole. FileFault::in_use when another holds the lock.
bool try_lock_whole_file(const std::string& path, FileLock& lock, FileError& error);

// try_lock_whole_file, tried again while another holds the lock, until wait_milliseconds have
// passed; then FileFault::in_use.
bool lock_whole_file(const std::string& path, unsigned wait_milliseconds, FileLock& lock, FileError& error);

// Creates one directory; its parent must exist.
bool create_directory(const std::string& path, FileError& error);
bool create_directory(const std::string& path);

// Removes an empty directory.
bool remove_directory(const std::string& path);

// Clears the read-only (and hidden and system) attributes of an existing file.
bool make_writable(const std::string& path);

// Deletes a file (not a directory).
bool delete_file(const std::string& path, FileError& error);
bool delete_file(const std::string& path);

// The registry's two hives the programs read, and its two views: a 64-bit program sees the keys a
// 32-bit installer wrote (under Software\Wow6432Node) only in the 32-bit view.
enum class RegistryRoot { local_machine, current_user };
enum class RegistryView { bits_64, bits_32 };

// The text of a registry value up to its first zero byte, whatever its type; nothing when the key or
// the value is missing. POSIX has no registry: there only a test build's stand-in answers.
std::optional<std::string> registry_value(RegistryRoot root, const std::string& key, const std::string& name,
                                          RegistryView view);

// The names of the keys directly under key, in the registry's order; empty when key is missing.
std::vector<std::string> registry_subkeys(RegistryRoot root, const std::string& key, RegistryView view);

// For the native test build only (tests/unit/registry_stand_in.cpp; the programs never call it): what
// the two functions above read on POSIX instead of nothing.
struct RegistryStandIn {
    std::optional<std::string> (*value)(RegistryRoot root, const std::string& key, const std::string& name,
                                        RegistryView view);
    std::vector<std::string> (*subkeys)(RegistryRoot root, const std::string& key, RegistryView view);
};
void set_registry_stand_in(const RegistryStandIn* stand_in);

// The path of relative_path ("\gamedata\config\misc\items.ltx") under the directory base, in this
// system's form and spelled as the game finds it under Windows, Wine or Proton. On POSIX each part
// is taken as written when it exists, else as the first name in byte order that differs from it in
// ASCII letter case alone, as Wine does; from the first part that matches nothing on, the parts stay
// as written, so what is created goes under the folders that exist, in their spelling. Windows finds
// any spelling itself: there only an existing file's own name is given as on disk, so that a file
// written over it keeps that name. The one lookup for every path under a game directory.
std::string path_under(const std::string& base, const std::string& relative_path);

// path as an existing path of this system, for paths other programs wrote: on POSIX each component
// that does not exist as written is matched without regard to letter case (Steam writes its folder in
// lower case); Windows ignores case itself, and there forward slashes become backslashes. Empty when
// nothing is there.
std::string existing_path_ignoring_case(const std::string& path);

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

// The names of the directories directly in a directory (not "." or ".."), sorted. Empty when it is
// missing.
std::vector<std::string> directories_in_directory(const std::string& path);

// True when the process's standard error is a terminal (a console window on Windows).
bool standard_error_is_terminal();

// When the file at path was last written, in seconds of the system's own epoch (only comparable with
// another such time); false when nothing can be looked at there.
bool last_write_time(const std::string& path, int64_t& seconds);

// The local time now, "yyyy-mm-dd hh:mm:ss".
std::string local_time_text();
