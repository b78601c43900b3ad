// POSIX side of the OS layer. It serves the native test build: game paths keep their backslashes
// until native_path turns them into slashes.
#include "platform/os.h"

#include "platform/embedded_table.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string native_path(const std::string& path)
{
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

static bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool read_file(const std::string& path, std::string& bytes)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    std::string content;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    bytes.swap(content);
    return true;
}

bool is_read_only(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

static bool is_directory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool replace_file(const std::string& path, const std::string& bytes)
{
    if (path.size() > MAX_GAME_PATH || is_read_only(path) || is_directory(path)) return false;
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (unsigned attempt = 1; attempt < 4096; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "~%x", attempt);
        std::string temporary = directory + name;
        if (temporary.size() > MAX_GAME_PATH) return false;
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        bool written = write_all(fd, bytes);
        written = close(fd) == 0 && written;
        if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
        unlink(temporary.c_str());
        return false;
    }
    return false;
}

bool append_file(const std::string& path, const std::string& bytes)
{
    if (is_read_only(path)) return false;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return false;
    bool written = write_all(fd, bytes);
    return close(fd) == 0 && written;
}

bool path_exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool create_directory(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

bool make_writable(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return chmod(path.c_str(), info.st_mode | S_IWUSR) == 0;
}

bool delete_file(const std::string& path)
{
    return !is_directory(path) && unlink(path.c_str()) == 0;
}

std::string registry_install_path()
{
    const char* value = std::getenv("SIMMERLOK_INSTALL_PATH");
    if (value == nullptr) return std::string();
    std::string text = value;
    return text.size() > MAX_GAME_PATH ? std::string() : text;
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

std::vector<std::string> files_in_directory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return names;
    while (dirent* entry = readdir(directory)) {
        struct stat info;
        std::string name = entry->d_name;
        if (stat((path + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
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
