// Win32 side of the OS layer: ANSI calls only, paths passed through unchanged.
//
// Wine running as root does not enforce FILE_ATTRIBUTE_READONLY on writes, appends or moves, while
// Windows refuses all three; so every function that changes a file checks the attribute itself.
#include "platform/os.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string native_path(const std::string& path)
{
    return path;
}

static bool write_all(HANDLE file, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(bytes.size() - done > 0x40000000 ? 0x40000000 : bytes.size() - done);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool read_file(const std::string& path, std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7fffffff) {
        CloseHandle(file);
        return false;
    }
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < content.size()) {
        DWORD got = 0;
        if (!ReadFile(file, &content[done], static_cast<DWORD>(content.size() - done), &got, nullptr) || got == 0)
            break;
        done += got;
    }
    CloseHandle(file);
    if (done != content.size()) return false;
    bytes.swap(content);
    return true;
}

static DWORD attributes_of(const std::string& path)
{
    return GetFileAttributesA(path.c_str());
}

bool is_read_only(const std::string& path)
{
    DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

static bool is_directory(const std::string& path)
{
    DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool replace_file(const std::string& path, const std::string& bytes)
{
    if (path.size() > MAX_GAME_PATH || is_read_only(path) || is_directory(path)) return false;
    size_t slash = path.find_last_of("\\/");
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (unsigned attempt = 1; attempt < 4096; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "~%x", attempt);
        std::string temporary = directory + name;
        if (temporary.size() > MAX_GAME_PATH) return false;
        HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return false;
        }
        bool written = write_all(file, bytes);
        written = CloseHandle(file) && written;
        if (written && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        DeleteFileA(temporary.c_str());
        return false;
    }
    return false;
}

bool append_file(const std::string& path, const std::string& bytes)
{
    if (is_read_only(path)) return false;
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = write_all(file, bytes);
    return CloseHandle(file) && written;
}

bool path_exists(const std::string& path)
{
    return !path.empty() && attributes_of(path) != INVALID_FILE_ATTRIBUTES;
}

bool create_directory(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool make_writable(const std::string& path)
{
    return !is_directory(path) && SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool delete_file(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

std::string registry_install_path()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\GSC Game World\\STALKER-SHOC", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return std::string();
    char value[MAX_GAME_PATH + 1] = {};
    DWORD size = sizeof value - 1;  // keep room for a terminator the registry may not have stored
    LONG status = RegQueryValueExA(key, "InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::string();
    return std::string(value, strnlen(value, size));
}

std::string user_name()
{
    char name[256] = {};
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

bool read_embedded_file(int id, std::string& bytes)
{
    HMODULE module = GetModuleHandleA(nullptr);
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
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string program_path()
{
    char path[MAX_GAME_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);  // sizeof path when cut short
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::vector<std::string> files_in_directory(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string local_time_text()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}
