// POSIX side of the OS layer. It serves the native test build: game paths keep their backslashes
// until native_path turns them into slashes.
#include "platform/os.h"

#include "platform/ascii.h"
#include "platform/embedded_table.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::string native_path(const std::string& path)
{
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

// The errno of a failed call as the player's reason.
static FileError error_from_errno(int number)
{
    switch (number) {
    case EACCES:
    case EPERM:
        return {FileFault::access_denied, static_cast<unsigned long>(number)};
    case EROFS:
        return {FileFault::read_only, static_cast<unsigned long>(number)};
    case ETXTBSY:
    case EBUSY:
        return {FileFault::in_use, static_cast<unsigned long>(number)};
    case ENOSPC:
    case EDQUOT:
        return {FileFault::disk_full, static_cast<unsigned long>(number)};
    case EISDIR:
        return {FileFault::directory_in_place, static_cast<unsigned long>(number)};
    case EEXIST:
    case ENOTEMPTY:
        return {FileFault::exists, static_cast<unsigned long>(number)};
    case ENAMETOOLONG:
        return {FileFault::path_too_long, static_cast<unsigned long>(number)};
    case ENOENT:
    case ENOTDIR:
        return {FileFault::missing, static_cast<unsigned long>(number)};
    }
    return {FileFault::other, static_cast<unsigned long>(number)};
}

static bool write_all(int fd, std::string_view bytes, FileError& error)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? error_from_errno(errno) : FileError{FileFault::disk_full, ENOSPC};
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Filling a buffer of many megabytes takes one page fault per 4 KiB page, which costs more than
// the copy itself; huge pages take one per 2 MiB (only the whole huge pages inside the buffer can
// be). Populating the buffer in one call takes no fault at all: measured in a VM, 64 MiB then fill in
// 9 ms instead of 100-170 ms. Both are only advice: a kernel without them faults as before.
static void prepare_large_buffer(std::string& buffer)
{
    constexpr uintptr_t HUGE_PAGE = 2 * 1024 * 1024;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer.data()) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer.data()) + buffer.capacity()) & ~(HUGE_PAGE - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(buffer.data()) + page - 1) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(buffer.data()) + buffer.capacity()) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

// Opens a regular file for reading and gives its size; -1 when it cannot (error says why).
static int open_for_reading(const std::string& path, size_t& size, FileError& error)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = error_from_errno(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = error_from_errno(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? FileError{FileFault::directory_in_place, EISDIR} : FileError{FileFault::other, 0};
    } else {
        size = static_cast<size_t>(info.st_size);
        return fd;
    }
    close(fd);
    return -1;
}

// Reads up to size bytes into buffer, fewer only at the end of the file; -1 on a failure.
static ssize_t read_some(int fd, char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool read_file(const std::string& path, std::string& bytes, FileError& error)
{
    size_t size = 0;
    int fd = open_for_reading(path, size, error);
    if (fd < 0) return false;
    // One buffer of the file's size, read in place: no growing copies of a large package.
    std::string content;
    try {
        content.reserve(size);
        prepare_large_buffer(content);
        content.resize(size);
    } catch (const std::exception&) {  // bad_alloc or length_error: the file does not fit in memory
        error = {FileFault::out_of_memory, ENOMEM};
        close(fd);
        return false;
    }
    const ssize_t done = read_some(fd, content.data(), content.size());
    if (done < 0) error = error_from_errno(errno);
    close(fd);
    if (done < 0) return false;
    if (static_cast<size_t>(done) != content.size()) {  // cut short while read: not the whole file
        error = {FileFault::other, EIO};
        return false;
    }
    bytes.swap(content);
    return true;
}

bool file_size(const std::string& path, uint64_t& size, FileError& error)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = error_from_errno(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = {FileFault::directory_in_place, EISDIR};
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool read_file_range(const std::string& path, uint64_t offset, size_t size, std::string& bytes, FileError& error)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = error_from_errno(errno);
        return false;
    }
    std::string content;
    try {
        content.reserve(size);
        prepare_large_buffer(content);
        content.resize(size);
    } catch (const std::exception&) {
        error = {FileFault::out_of_memory, ENOMEM};
        close(fd);
        return false;
    }
    size_t done = 0;
    bool read_whole = true;
    while (done < size) {
        ssize_t n = pread(fd, &content[done], size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = error_from_errno(errno);
            read_whole = false;
        }
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    if (!read_whole) return false;
    content.resize(done);
    bytes.swap(content);
    return true;
}

bool read_file_in_chunks(const std::string& path, FileError& error, const ByteSink& take)
{
    size_t size = 0;
    int fd = open_for_reading(path, size, error);
    if (fd < 0) return false;
    std::string buffer;
    bool read = true;
    try {
        buffer.resize(std::min(size, READ_CHUNK));
    } catch (const std::exception&) {
        error = {FileFault::out_of_memory, ENOMEM};
        read = false;
    }
    for (ssize_t n = 1; read && !buffer.empty() && n > 0;) {
        n = read_some(fd, buffer.data(), buffer.size());
        if (n < 0) {
            error = error_from_errno(errno);
            read = false;
        } else if (n > 0) {
            read = take(std::string_view(buffer.data(), static_cast<size_t>(n)));
        }
    }
    close(fd);
    return read;
}

bool map_file(const std::string& path, MappedFile& mapped, FileError& error)
{
    size_t size = 0;
    int fd = open_for_reading(path, size, error);
    if (fd < 0) return false;
    void* view = nullptr;
    // Populated at once: one call instead of a page fault per 4 KiB page as the bytes are first read.
    if (size > 0) view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int mapping_error = errno;
    close(fd);
    if (view == MAP_FAILED) {
        error = mapping_error == ENOMEM ? FileError{FileFault::out_of_memory, ENOMEM} : error_from_errno(mapping_error);
        return false;
    }
    mapped = MappedFile(view, size);
    return true;
}

void MappedFile::release()
{
    if (view_ != nullptr) munmap(const_cast<void*>(view_), size_);
    view_ = nullptr;
    size_ = 0;
}

bool is_read_only(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

bool is_hidden_or_system(const std::string&)
{
    return false;
}

bool directory_exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool on_same_volume(const std::string& a, const std::string& b)
{
    struct stat info_a, info_b;
    return stat(a.c_str(), &info_a) == 0 && stat(b.c_str(), &info_b) == 0 && info_a.st_dev == info_b.st_dev;
}

bool is_linked_file(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1));
}

// fsync through a descriptor opened for reading: Linux flushes the file's (or directory's) data
// and entries whatever the descriptor's mode.
static bool flush_path(const std::string& path, int flags, FileError& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        error = error_from_errno(errno);
        return false;
    }
    const bool flushed = fsync(fd) == 0;
    if (!flushed) error = error_from_errno(errno);
    close(fd);
    return flushed;
}

bool flush_file(const std::string& path, FileError& error)
{
    return flush_path(path, 0, error);
}

bool flush_directory(const std::string& path, FileError& error)
{
    return flush_path(path, O_DIRECTORY, error);
}

void FileLock::release()
{
    if (handle_ == NO_HANDLE) return;
    close(static_cast<int>(handle_));  // closing the descriptor ends its lock
    handle_ = NO_HANDLE;
}

bool try_lock_whole_file(const std::string& path, FileLock& lock, FileError& error)
{
    lock.release();
    // Close-on-exec: a program started meanwhile must not carry the lock on after this one.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = error_from_errno(errno);
        return false;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from byte 0, length 0: the whole file, however long
#ifdef F_OFD_SETLK
    // An open file description lock belongs to this open, not to the process: a second open in this
    // process is refused too, and closing another descriptor of the file does not drop it. It
    // conflicts with the classic record locks that Wine takes for LockFileEx.
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    if (fcntl(fd, command, &whole) != 0) {
        const int number = errno;
        close(fd);
        error = number == EAGAIN || number == EACCES ? FileError{FileFault::in_use, static_cast<unsigned long>(number)}
                                                     : error_from_errno(number);
        return false;
    }
    lock.handle_ = fd;
    return true;
}

// Closes a file written to, flushed to the disk first when asked; false, error saying why, when the
// writing (written), the flushing or the closing failed.
static bool close_written(int fd, bool written, Durability durability, FileError& error)
{
    if (written && durability == Durability::flushed && fsync(fd) != 0) {
        error = error_from_errno(errno);
        written = false;
    }
    if (close(fd) != 0 && written) {
        error = error_from_errno(errno);
        return false;
    }
    return written;
}

bool create_new_file(const std::string& path, const ByteSource& source, FileError& error, Durability durability)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        error = error_from_errno(errno);
        return false;
    }
    const bool written =
        close_written(fd, source([&](std::string_view piece) { return write_all(fd, piece, error); }, error), durability, error);
    if (!written) unlink(path.c_str());
    return written;
}

bool move_file(const std::string& from, const std::string& to, bool replace, FileError& error)
{
    // rename replaces silently; a name in use must make a "no replace" move fail instead.
    struct stat info;
    if (!replace && lstat(to.c_str(), &info) == 0) {
        error = {FileFault::exists, EEXIST};
        return false;
    }
    if (replace && is_read_only(to)) {
        error = {FileFault::read_only, 0};
        return false;
    }
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = error_from_errno(errno);
    return false;
}

bool append_file(const std::string& path, const std::string& bytes, FileError& error, Durability durability)
{
    if (is_read_only(path)) {
        error = {FileFault::read_only, 0};
        return false;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        error = error_from_errno(errno);
        return false;
    }
    return close_written(fd, write_all(fd, bytes, error), durability, error);
}

bool path_exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool create_directory(const std::string& path, FileError& error)
{
    if (mkdir(path.c_str(), 0755) == 0) return true;
    error = error_from_errno(errno);
    return false;
}

bool remove_directory(const std::string& path)
{
    return rmdir(path.c_str()) == 0;
}

bool make_writable(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return chmod(path.c_str(), info.st_mode | S_IWUSR) == 0;
}

bool delete_file(const std::string& path, FileError& error)
{
    if (directory_exists(path)) {
        error = {FileFault::directory_in_place, 0};
        return false;
    }
    if (unlink(path.c_str()) == 0) return true;
    error = error_from_errno(errno);
    return false;
}

static const RegistryStandIn* registry_stand_in = nullptr;

void set_registry_stand_in(const RegistryStandIn* stand_in)
{
    registry_stand_in = stand_in;
}

std::optional<std::string> registry_value(RegistryRoot root, const std::string& key, const std::string& name,
                                          RegistryView view)
{
    return registry_stand_in ? registry_stand_in->value(root, key, name, view) : std::nullopt;
}

std::vector<std::string> registry_subkeys(RegistryRoot root, const std::string& key, RegistryView view)
{
    return registry_stand_in ? registry_stand_in->subkeys(root, key, view) : std::vector<std::string>();
}

// directory + "/" + name, without doubling the root's slash.
static std::string joined(const std::string& directory, const std::string& name)
{
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The name in directory that name stands for: itself when it exists, else the first in byte order
// that differs from it in letter case alone; empty when none does.
static std::string name_found(const std::string& directory, const std::string& name)
{
    if (path_exists(joined(directory.empty() ? "." : directory, name))) return name;
    std::vector<std::string> matches;
    if (DIR* listing = opendir(directory.empty() ? "." : directory.c_str())) {
        while (dirent* entry = readdir(listing))
            if (same_ignoring_ascii_case(entry->d_name, name)) matches.emplace_back(entry->d_name);
        closedir(listing);
    }
    return matches.empty() ? std::string() : *std::min_element(matches.begin(), matches.end());
}

std::string path_under(const std::string& base, const std::string& relative_path)
{
    const std::string written = native_path(base + relative_path);
    if (path_exists(written)) return written;  // the usual case: one question to the system
    std::string found = native_path(base);
    const std::string relative = native_path(relative_path);
    bool matching = true;
    for (size_t start = 0; start < relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        std::string name = relative.substr(start, end - start);
        if (matching && !name.empty()) {
            std::string existing = name_found(found, name);
            matching = !existing.empty();
            if (matching) name = existing;
        }
        found += name + relative.substr(end, 1);  // each separator as written
        start = end + 1;
    }
    return found;
}

std::string existing_path_ignoring_case(const std::string& path)
{
    if (path_exists(path)) return path;
    std::string found = path.compare(0, 1, "/") == 0 ? "/" : "";
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::string name = name_found(found, part);
        if (name.empty()) return std::string();
        found = joined(found, name);
    }
    return found;
}

std::string user_name()
{
    struct passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? std::string(entry->pw_name) : std::string();
}

bool read_embedded_file(int id, std::string& bytes)
{
    for (unsigned i = 0; i < EMBEDDED_FILE_COUNT; ++i) {
        if (EMBEDDED_FILES[i].id == id) {
            bytes.assign(reinterpret_cast<const char*>(EMBEDDED_FILES[i].bytes), EMBEDDED_FILES[i].size);
            return true;
        }
    }
    return false;
}

std::string current_directory()
{
    char path[MAX_GAME_PATH + 1];
    return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

std::string program_path()
{
    char path[MAX_GAME_PATH + 1];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 && static_cast<size_t>(length) < sizeof path ? std::string(path, static_cast<size_t>(length))
                                                                   : std::string();
}

// The sorted names directly in a directory that are files, or directories ("." and ".." left out).
static std::vector<std::string> names_in_directory(const std::string& path, bool directories)
{
    std::vector<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return names;
    while (dirent* entry = readdir(directory)) {
        struct stat info;
        std::string name = entry->d_name;
        if (name == "." || name == ".." || stat((path + "/" + name).c_str(), &info) != 0) continue;
        if (directories ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) names.push_back(name);
    }
    closedir(directory);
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
    return isatty(STDERR_FILENO) != 0;
}

bool last_write_time(const std::string& path, int64_t& seconds)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    seconds = static_cast<int64_t>(info.st_mtime);
    return true;
}

std::string local_time_text()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&now, &local) == nullptr) return std::string();
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
