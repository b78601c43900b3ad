// Win32 side of the OS layer: ANSI calls only, paths passed through unchanged.
//
// Wine running as root does not enforce FILE_ATTRIBUTE_READONLY on writes, appends or moves, while
// Windows refuses all three; so every function that changes a file checks the attribute itself.
#include "platform/os.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

// Win32 takes the game's backslash paths as written, so the path comes back unchanged; only the
// POSIX side rewrites separators.
std::string native_path(const std::string& path)
{
    return path;
}

// The last error of a failed call as the player's reason.
static FileError last_error()
{
    DWORD code = GetLastError();
    // Each code the game reports on is mapped to a fault, and the raw code is kept beside it; any
    // code not listed becomes other. For example, ERROR_SHARING_VIOLATION becomes in_use, the
    // fault that lock_whole_file waits on.
    switch (code) {
    case ERROR_ACCESS_DENIED:
        return {FileFault::access_denied, code};
    case ERROR_WRITE_PROTECT:
        return {FileFault::read_only, code};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return {FileFault::in_use, code};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {FileFault::disk_full, code};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return {FileFault::exists, code};
    case ERROR_FILENAME_EXCED_RANGE:
        return {FileFault::path_too_long, code};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return {FileFault::missing, code};
    }
    return {FileFault::other, code};
}

static bool write_all(HANDLE file, std::string_view bytes, FileError& error)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a DWORD count, so a large buffer goes out in pieces of at most
        // 0x40000000 bytes (1 GiB). For example, 2.5 GiB is written as 1 GiB, 1 GiB, then 0.5 GiB.
        DWORD chunk = static_cast<DWORD>(bytes.size() - done > 0x40000000 ? 0x40000000 : bytes.size() - done);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            error = last_error();
            return false;
        }
        // A write that succeeds but moves no bytes counts as a full disk; otherwise the loop would
        // keep asking for the same bytes.
        if (written == 0) {
            error = {FileFault::disk_full, ERROR_DISK_FULL};
            return false;
        }
        done += written;
    }
    return true;
}

// Opens a file for reading and gives its size; INVALID_HANDLE_VALUE when it cannot (error says why).
static HANDLE open_for_reading(const std::string& path, size_t& size, FileError& error)
{
    // Sharing is read only, so the open fails with a sharing violation (in_use) while another
    // handle holds the file for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // When the path names a directory, this open fails; that case is reported as
        // directory_in_place rather than through the general mapping.
        error = directory_exists(path) ? FileError{FileFault::directory_in_place, GetLastError()} : last_error();
        return file;
    }
    LARGE_INTEGER length;
    // The size is taken once, here; callers size their buffers from it and judge a short read
    // against it.
    if (GetFileSizeEx(file, &length)) {
        size = static_cast<size_t>(length.QuadPart);
        return file;
    }
    error = last_error();
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

// Reads up to size bytes into buffer, fewer only at the end of the file; false on a failure.
static bool read_some(HANDLE file, char* buffer, size_t size, size_t& done, FileError& error)
{
    // A read of zero bytes ends the loop with success, so a file cut short shows only as done
    // below size. Each caller decides whether that counts as a failure.
    done = 0;
    while (done < size) {
        DWORD want = static_cast<DWORD>(size - done > 0x40000000 ? 0x40000000 : size - done);
        DWORD got = 0;
        if (!ReadFile(file, buffer + done, want, &got, nullptr)) {
            error = last_error();
            return false;
        }
        if (got == 0) break;
        done += got;
    }
    return true;
}

// The whole file is read into one buffer of the size found at open. bytes is swapped in only on
// success, so on any failure the caller's string is left as it was.
bool read_file(const std::string& path, std::string& bytes, FileError& error)
{
    size_t size = 0;
    HANDLE file = open_for_reading(path, size, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string content;
    bool read = true;
    try {
        content.resize(size);
    } catch (const std::exception&) {  // bad_alloc or length_error: the file does not fit in memory
        error = {FileFault::out_of_memory, ERROR_NOT_ENOUGH_MEMORY};
        read = false;
    }
    size_t done = 0;
    read = read && read_some(file, content.data(), content.size(), done, error);
    CloseHandle(file);
    // If the file shrank between the size query and the read, the result is a failure reported as
    // ERROR_HANDLE_EOF. Bytes added after the size query are not read.
    if (read && done != content.size()) error = {FileFault::other, ERROR_HANDLE_EOF};
    if (!read || done != content.size()) return false;
    bytes.swap(content);
    return true;
}

bool file_size(const std::string& path, uint64_t& size, FileError& error)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The size comes from the attribute data, without opening the file.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        error = last_error();
        return false;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = {FileFault::directory_in_place, ERROR_DIRECTORY};
        return false;
    }
    // The two 32-bit halves are joined. For example, high 1 and low 0x10 give 0x100000010, which
    // is 4294967312 bytes.
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

// Unlike read_file, a range that runs past the end of the file is not a failure: the result is
// trimmed to what exists. For example, a 100-byte file read at offset 90 for 20 bytes gives 10
// bytes and true.
bool read_file_range(const std::string& path, uint64_t offset, size_t size, std::string& bytes, FileError& error)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    std::string content;
    try {
        content.resize(size);
    } catch (const std::exception&) {
        error = {FileFault::out_of_memory, ERROR_NOT_ENOUGH_MEMORY};
        CloseHandle(file);
        return false;
    }
    size_t done = 0;
    bool read_whole = true;
    while (done < size) {
        OVERLAPPED at = {};
        // Each read names its own 64-bit position through OVERLAPPED, split into low and high
        // halves, instead of moving the handle's file pointer.
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD want = static_cast<DWORD>(size - done > 0x40000000 ? 0x40000000 : size - done);
        DWORD got = 0;
        if (!ReadFile(file, &content[done], want, &got, &at)) {
            // The end of the file reported as an error only ends the loop; any other error fails
            // the whole call.
            if (GetLastError() != ERROR_HANDLE_EOF) {
                error = last_error();
                read_whole = false;
            }
            break;
        }
        if (got == 0) break;
        done += got;
    }
    CloseHandle(file);
    if (!read_whole) return false;
    content.resize(done);
    bytes.swap(content);
    return true;
}

// The buffer holds at most READ_CHUNK bytes and is reused for every piece. An empty file gives an
// empty buffer, so take is never called and the result is true. When take returns false, reading
// stops and the result is false, with error left as take set it.
bool read_file_in_chunks(const std::string& path, FileError& error, const ByteSink& take)
{
    size_t size = 0;
    HANDLE file = open_for_reading(path, size, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string buffer;
    bool read = true;
    try {
        buffer.resize(std::min(size, READ_CHUNK));
    } catch (const std::exception&) {
        error = {FileFault::out_of_memory, ERROR_NOT_ENOUGH_MEMORY};
        read = false;
    }
    // done starts at 1 only so that the loop is entered; a read of zero bytes then ends it.
    for (size_t done = 1; read && !buffer.empty() && done > 0;) {
        read = read_some(file, buffer.data(), buffer.size(), done, error) &&
               (done == 0 || take(std::string_view(buffer.data(), done)));
    }
    CloseHandle(file);
    return read;
}

bool map_file(const std::string& path, MappedFile& mapped, FileError& error)
{
    size_t size = 0;
    HANDLE file = open_for_reading(path, size, error);
    // For an empty file no mapping is made; success comes with a MappedFile of null view and size
    // 0.
    if (file == INVALID_HANDLE_VALUE) return false;
    // A file of no bytes cannot be mapped, and needs no view.
    HANDLE mapping = size > 0 ? CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr) : nullptr;
    const void* view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // The error is read before the handles are closed, so the closing calls cannot replace it.
    if (size > 0 && view == nullptr) error = last_error();
    // The view keeps the mapping and the file open on its own.
    if (mapping != nullptr) CloseHandle(mapping);
    CloseHandle(file);
    if (size > 0 && view == nullptr) return false;
    mapped = MappedFile(view, size);
    return true;
}

// The view and size are reset, so a second release, or release after a move, does nothing.
void MappedFile::release()
{
    if (view_ != nullptr) UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
}

static DWORD attributes_of(const std::string& path)
{
    // Returns INVALID_FILE_ATTRIBUTES when the path does not exist or cannot be queried. Every
    // caller below tests for that first.
    return GetFileAttributesA(path.c_str());
}

bool is_read_only(const std::string& path)
{
    DWORD attributes = attributes_of(path);
    // A directory never counts as read only, even with the attribute set.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// The serial number of the volume that holds path, through any junction on the way.
static bool volume_serial_of(const std::string& path, DWORD& serial)
{
    // No access is asked for, and backup semantics let directories open as well. All share modes
    // let a file that is open elsewhere still answer.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information = {};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    // serial is written even when the query failed; only the returned flag says whether it means
    // anything.
    serial = information.dwVolumeSerialNumber;
    return known;
}

bool on_same_volume(const std::string& a, const std::string& b)
{
    DWORD serial_a = 0, serial_b = 0;
    // A path that cannot be opened makes the answer false, so two missing paths are not on the
    // same volume.
    return volume_serial_of(a, serial_a) && volume_serial_of(b, serial_b) && serial_a == serial_b;
}

bool is_hidden_or_system(const std::string& path)
{
    DWORD attributes = attributes_of(path);
    // Directories never count, so a hidden folder does not block writing into it.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool directory_exists(const std::string& path)
{
    DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The path of an open file or directory with every link and junction on the way followed; empty when
// the system cannot say.
static std::string final_path_of(const std::string& path, DWORD flags)
{
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    // An empty result tells callers that the path could not be resolved.
    if (handle == INVALID_HANDLE_VALUE) return std::string();
    char final[1024] = {};
    const DWORD length = GetFinalPathNameByHandleA(handle, final, sizeof final, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    // A length that reaches the buffer size means the path did not fit, and it is returned as
    // empty.
    return length > 0 && length < sizeof final ? std::string(final, length) : std::string();
}

static DWORD link_count_of(const std::string& path)
{
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reports 0 links, so this test alone never calls it linked.
    if (handle == INVALID_HANDLE_VALUE) return 0;
    // Not GetFileInformationByHandle: it asks the volume for its serial number as well, which
    // under Wine takes three times as long as the rest.
    FILE_STANDARD_INFO information = {};
    const bool known = GetFileInformationByHandleEx(handle, FileStandardInfo, &information, sizeof information) != 0;
    CloseHandle(handle);
    return known ? information.NumberOfLinks : 0;
}

bool is_linked_file(const std::string& path)
{
    // Three tests run in order of cost: the reparse attribute, then the hard-link count (files
    // only), then a comparison of resolved paths.
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!directory && link_count_of(path) > 1) return true;
    // Wine shows a symbolic link as the file or folder itself, with no reparse attribute, but its
    // final path is the target's. Links in the folders above lead both paths alike. A path the
    // system cannot resolve counts as a link: copying it is always safe.
    const size_t separator = path.find_last_of("\\/");
    // A bare name with no folder part is judged by the first two tests only.
    if (separator == std::string::npos) return false;
    const std::string folder = final_path_of(path.substr(0, separator), FILE_FLAG_BACKUP_SEMANTICS);
    const std::string file = final_path_of(path, directory ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    // The path counts as a link unless the file resolves to the resolved folder plus its own name,
    // compared without regard to case. For example, with D:\game\a.cfg, folder F and file G, it is
    // linked unless G equals F + "\a.cfg".
    return folder.empty() || file.empty() || lstrcmpiA(file.c_str(), (folder + path.substr(separator)).c_str()) != 0;
}

bool flush_file(const std::string& path, FileError& error)
{
    // FlushFileBuffers needs a handle that may write.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    const bool flushed = FlushFileBuffers(handle) != 0;
    if (!flushed) error = last_error();
    CloseHandle(handle);
    return flushed;
}

// Nothing is done for directories on this side. It reports success, so callers can flush a folder
// the same way on both systems.
bool flush_directory(const std::string&, FileError&)
{
    return true;
}

void FileLock::release()
{
    // Closing twice is avoided by the NO_HANDLE check, so release may be called on a lock never
    // taken.
    if (handle_ == NO_HANDLE) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle ends its lock
    handle_ = NO_HANDLE;
}

bool try_lock_whole_file(const std::string& path, FileLock& lock, FileError& error)
{
    lock.release();
    // Reading is all LockFileEx needs, so a read-only lock file still serves; every sharing mode, so
    // that the next program can open it to wait for the lock.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // OPEN_ALWAYS creates the lock file when it is missing, so the first program to run needs
    // nothing prepared.
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    OVERLAPPED from_start = {};
    // MAXDWORD twice, counted from offset 0, covers the whole file however long it grows. Because
    // of FAIL_IMMEDIATELY, a lock held elsewhere fails at once instead of blocking, and
    // lock_whole_file then retries on the in_use fault.
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from_start)) {
        error = last_error();
        CloseHandle(file);
        return false;
    }
    // The handle is kept as an integer in FileLock; the lock lasts until release closes it.
    lock.handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

// Closes a file written to, flushed to the disk first when asked; false, error saying why, when the
// writing (written), the flushing or the closing failed.
static bool close_written(HANDLE file, bool written, Durability durability, FileError& error)
{
    // The file is flushed only after a complete write. It is closed in every case, and the first
    // error is the one kept: a close failing after a failed write does not replace the write's
    // error.
    if (written && durability == Durability::flushed && !FlushFileBuffers(file)) {
        error = last_error();
        written = false;
    }
    if (!CloseHandle(file) && written) {
        error = last_error();
        return false;
    }
    return written;
}

bool create_new_file(const std::string& path, const ByteSource& source, FileError& error, Durability durability)
{
    // CREATE_NEW fails on an existing name with ERROR_FILE_EXISTS, which maps to exists;
    // try_temporary_names moves on to its next name only on that fault. Share mode 0 keeps others
    // out while the bytes are written.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    const bool written = close_written(
        file, source([&](std::string_view piece) { return write_all(file, piece, error); }, error), durability, error);
    // A partly written file is deleted, after its handle has been closed, so a failed attempt
    // leaves no file under that name.
    if (!written) DeleteFileA(path.c_str());
    return written;
}

bool move_file(const std::string& from, const std::string& to, bool replace, FileError& error)
{
    // Wine as root would replace a read-only file; Windows refuses, and so does this layer.
    if (replace && is_read_only(to)) {
        error = {FileFault::read_only, 0};
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING, an existing target makes the move fail, which gives the
    // same no-replace result as the POSIX check.
    if (MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) return true;
    error = last_error();
    return false;
}

bool append_file(const std::string& path, const std::string& bytes, FileError& error, Durability durability)
{
    if (is_read_only(path)) {
        error = {FileFault::read_only, 0};
        return false;
    }
    // With FILE_APPEND_DATA, every write lands at the current end of the file; OPEN_ALWAYS creates
    // the file when it is missing.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    return close_written(file, write_all(file, bytes, error), durability, error);
}

bool path_exists(const std::string& path)
{
    // An empty path is never said to exist.
    return !path.empty() && attributes_of(path) != INVALID_FILE_ATTRIBUTES;
}

bool create_directory(const std::string& path, FileError& error)
{
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    error = last_error();
    return false;
}

bool remove_directory(const std::string& path)
{
    return RemoveDirectoryA(path.c_str()) != 0;
}

bool make_writable(const std::string& path)
{
    // Setting FILE_ATTRIBUTE_NORMAL clears every other attribute, hidden and system included, not
    // only read only.
    return !directory_exists(path) && SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool delete_file(const std::string& path, FileError& error)
{
    if (directory_exists(path)) {
        error = {FileFault::directory_in_place, 0};
        return false;
    }
    if (DeleteFileA(path.c_str())) return true;
    error = last_error();
    return false;
}

static HKEY open_registry_key(RegistryRoot root, const std::string& key, REGSAM access, RegistryView view)
{
    HKEY opened;
    // The view flag picks the 64-bit or 32-bit registry view. Any root other than local_machine
    // opens the current user's hive.
    const REGSAM view_flag = view == RegistryView::bits_64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    HKEY hive = root == RegistryRoot::local_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // Null on any failure, so callers only test for null.
    return RegOpenKeyExA(hive, key.c_str(), 0, access | view_flag, &opened) == ERROR_SUCCESS ? opened : nullptr;
}

std::optional<std::string> registry_value(RegistryRoot root, const std::string& key, const std::string& name,
                                          RegistryView view)
{
    HKEY opened = open_registry_key(root, key, KEY_QUERY_VALUE, view);
    if (opened == nullptr) return std::nullopt;
    // The value may grow between asking its size and reading it; ask again then.
    std::string bytes;
    LONG status = ERROR_MORE_DATA;
    // Each attempt asks the size and then reads. If the value grew in between, the read returns
    // ERROR_MORE_DATA and the loop starts over, up to three attempts. For example, a size of 10
    // that became 14 before the read takes a second attempt.
    for (int attempt = 0; attempt < 3 && status == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        status = RegQueryValueExA(opened, name.c_str(), nullptr, nullptr, nullptr, &size);
        if (status != ERROR_SUCCESS) break;
        bytes.assign(size, '\0');
        status = RegQueryValueExA(opened, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size);
        // The read may report fewer bytes than were asked for; the buffer keeps only those.
        bytes.resize(std::min<size_t>(size, bytes.size()));
    }
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) return std::nullopt;
    // The string ends at the first zero byte, which drops a stored terminator. For example, the
    // bytes "C:\Games" followed by a zero byte become "C:\Games".
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string> registry_subkeys(RegistryRoot root, const std::string& key, RegistryView view)
{
    std::vector<std::string> names;
    HKEY opened = open_registry_key(root, key, KEY_ENUMERATE_SUB_KEYS, view);
    if (opened == nullptr) return names;
    char name[256];  // a key name holds at most 255 characters
    for (DWORD index = 0;; ++index) {
        // size is reset on every pass, because each call overwrites it with the length of the name
        // it returned.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(opened, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    RegCloseKey(opened);
    return names;
}

std::string path_under(const std::string& base, const std::string& relative_path)
{
    // Windows finds any spelling itself; but a file renamed over an existing one takes the new name's
    // spelling, so an existing file's last part is given as it is on disk.
    std::string path = base + relative_path;
    const size_t separator = path.find_last_of("\\/");
    // Only the last part is adjusted, and only when the last separator lies inside relative_path.
    // For example, base "C:\g\" with "saves\SLOT1.SAV" is looked up, but with "SLOT1.SAV" alone it
    // is returned as given. Wildcards are skipped, since the search would treat them as a pattern.
    if (separator == std::string::npos || separator < base.size() || path.find_first_of("*?") != std::string::npos)
        return path;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return path;
    FindClose(search);
    // The name on disk replaces the written one only when the two differ in case alone, so a match
    // found through another spelling of the file leaves the path as written.
    if (lstrcmpiA(found.cFileName, path.c_str() + separator + 1) == 0) path.replace(separator + 1, std::string::npos, found.cFileName);
    return path;
}

std::string existing_path_ignoring_case(const std::string& path)
{
    std::string windows = path;
    // Slashes become backslashes, and that converted path is returned as written, not as spelt on
    // disk.
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return path_exists(windows) ? windows : std::string();
}

std::string user_name()
{
    char name[256] = {};
    DWORD size = sizeof name;
    // An empty name is returned when the system cannot give one.
    return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

bool read_embedded_file(int id, std::string& bytes)
{
    HMODULE module = GetModuleHandleA(nullptr);
    // The id is an integer resource name of type "BINARY" in the program's own module. The bytes
    // are copied out of the module's memory.
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "BINARY");
    if (resource == nullptr) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return false;
    bytes.assign(static_cast<const char*>(data), SizeofResource(module, resource));
    return true;
}

std::string current_directory()
{
    char path[MAX_GAME_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    // When the buffer is too small, the call returns the size it would need, which is at least
    // sizeof path, and the result is then empty.
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string program_path()
{
    char path[MAX_GAME_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);  // sizeof path when cut short
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

// The sorted names directly in a directory that are files, or directories ("." and ".." left out).
static std::vector<std::string> names_in_directory(const std::string& path, bool directories)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The "\*" pattern lists everything in the folder, "." and ".." included, which the filter
    // below drops.
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        const bool is_directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (is_directory == directories && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Names are sorted in byte order, whatever order the system listed them in.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> files_in_directory(const std::string& path)
{
    return names_in_directory(path, false);
}

std::vector<std::string> directories_in_directory(const std::string& path)
{
    return names_in_directory(path, true);
}

bool standard_error_is_terminal()
{
    // True only when standard error is a character device such as a console; output redirected to
    // a file or pipe gives another type.
    return GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR;
}

bool last_write_time(const std::string& path, int64_t& seconds)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    // 100-nanosecond intervals since 1601.
    const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
    // Whole seconds since 1601. For example, 25,000,000 ticks become 2 seconds, and the fraction
    // is dropped.
    seconds = static_cast<int64_t>(ticks / 10000000);
    return true;
}

std::string local_time_text()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    // Fixed-width fields give, for example, "2024-01-05 09:03:07"; the 32-byte buffer holds the 19
    // characters with room to spare.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}
