// The parts of the OS layer built from its primitives, the same on every system: the temporary-name
// loop shared by atomic replacement and by the transaction's set-aside originals, what a mapped
// file does beside mapping and unmapping, and waiting for a lock.
#include "platform/os.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

// The directory part of path, separator included; empty for a bare name.
static std::string directory_of(const std::string& path)
{
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool try_temporary_names(const std::string& path, std::string& name, FileError& error,
                         const std::function<bool(const std::string&)>& attempt)
{
    const std::string directory = directory_of(path);
    for (unsigned number = 1; number < 4096; ++number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "~%x", number);
        name = directory + suffix;
        if (name.size() > MAX_GAME_PATH) {
            error = {FileFault::path_too_long, 0};
            return false;
        }
        if (attempt(name)) return true;
        if (error.fault != FileFault::exists) return false;
    }
    return false;
}

bool write_temporary_beside(const std::string& path, std::string_view bytes, std::string& temporary,
                            FileError& error, Durability durability)
{
    return try_temporary_names(path, temporary, error,
                               [&](const std::string& name) { return create_new_file(name, bytes, error, durability); });
}

FileError write_obstacle(const std::string& path, bool read_only_allowed, bool hidden_counts)
{
    if (path.size() > MAX_GAME_PATH) return {FileFault::path_too_long, 0};
    if (directory_exists(path)) return {FileFault::directory_in_place, 0};
    if (!read_only_allowed && is_read_only(path)) return {FileFault::read_only, 0};
    if (hidden_counts && is_hidden_or_system(path)) return {FileFault::hidden_or_system, 0};
    return {};
}

bool replace_file(const std::string& path, std::string_view bytes, FileError* error)
{
    FileError own;
    FileError& failure = error != nullptr ? *error : own;
    failure = write_obstacle(path, false, false);
    if (failure.fault != FileFault::none) return false;
    std::string temporary;
    if (!write_temporary_beside(path, bytes, temporary, failure)) return false;
    if (move_file(temporary, path, true, failure)) return true;
    FileError ignored;
    delete_file(temporary, ignored);
    return false;
}

bool create_directory(const std::string& path)
{
    FileError ignored;
    return create_directory(path, ignored);
}

bool delete_file(const std::string& path)
{
    FileError ignored;
    return delete_file(path, ignored);
}

bool read_file(const std::string& path, std::string& bytes)
{
    FileError ignored;
    return read_file(path, bytes, ignored);
}

ByteSource bytes_source(std::string_view bytes)
{
    return [bytes](const ByteSink& write, FileError&) { return write(bytes); };
}

bool create_new_file(const std::string& path, std::string_view bytes, FileError& error, Durability durability)
{
    return create_new_file(path, bytes_source(bytes), error, durability);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : view_(std::exchange(other.view_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        view_ = std::exchange(other.view_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile()
{
    release();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        handle_ = other.handle_;
        other.handle_ = NO_HANDLE;
    }
    return *this;
}

bool lock_whole_file(const std::string& path, unsigned wait_milliseconds, FileLock& lock, FileError& error)
{
    // Neither system waits on a lock with a time limit (fcntl waits for ever, LockFileEx needs an
    // event and a thread to give up), so try again every 50 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_milliseconds);
    for (;;) {
        if (try_lock_whole_file(path, lock, error)) return true;
        if (error.fault != FileFault::in_use || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
