/*
 * Implements the helpers declared in test_support.h: a temporary game directory per test, whose
 * relative paths are written with backslashes and turned into native paths, plus a snapshot and
 * comparison of its whole tree. It also starts and waits for child processes, which are either
 * shell commands or new runs of this same test program limited to one test. Each started process
 * is a StartedProcess holding a pid or Win32 handle, which wait_for_process reaps and, on Win32,
 * closes. Under Wine, symbolic links are made and removed by the host's ln and rm, with the file
 * system polled for the result. Registry values go to the Win32 registry or, on POSIX, to lines of
 * the SIMMERLOK_REGISTRY environment variable.
 */
#include "test_support.h"

#include "gamedata/game_discovery.h"
#include "platform/os.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

// The whole joined path is converted, directory part included: on POSIX every backslash becomes a
// slash, so "\gamedata\x" turns into "/gamedata/x"; on Win32 the string comes back unchanged.
static std::string to_native(std::string path)
{
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

// Tries "smk-<pid>-<n>" under the system temp directory, raising n until create_directory makes a
// new directory. A name left by an earlier run that had the same process id makes it return false,
// so the next number is tried. The loop has no other exit.
TempDirectory::TempDirectory()
{
    // Shared by every TempDirectory in the process, and atomic so instances made on different
    // threads never take the same number.
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    unsigned process = GetCurrentProcessId();
#else
    unsigned process = static_cast<unsigned>(getpid());
#endif
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate = base / ("smk-" + std::to_string(process) + "-" + std::to_string(counter++));
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            break;
        }
    }
}

// Gives the owner full permissions on every entry first, because files left read-only by
// set_read_only could make remove_all fail. Errors go into ignored and are never reported, so a
// leftover directory does not fail the test.
TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
#ifdef _WIN32
    // Resetting each entry to FILE_ATTRIBUTE_NORMAL also clears the read-only attribute that
    // set_read_only sets on Win32.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    fs::remove_all(path_, ignored);
}

// Plain concatenation: relative_path must begin with a separator, as in "\gamedata\x", or its
// first name is glued onto the directory's own name.
std::string TempDirectory::file(const std::string& relative_path) const
{
    return to_native(path_ + relative_path);
}

// An existing file is truncated. Parent directories are made first, so a deep path works in an
// empty directory. ASSERT_TRUE only returns from this function: the calling test carries on but is
// already marked failed.
void TempDirectory::write(const std::string& relative_path, const std::string& bytes) const
{
    fs::path target = file(relative_path);
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << target;
}

// EXPECT rather than ASSERT, so a missing file fails the test yet still gives the caller an empty
// string to go on with.
std::string TempDirectory::read(const std::string& relative_path) const
{
    std::optional<std::string> bytes = read_when_there(relative_path);
    EXPECT_TRUE(bytes) << "cannot read " << file(relative_path);
    return bytes.value_or(std::string());
}

// nullopt only when the file cannot be opened; an existing empty file gives an empty string.
std::optional<std::string> TempDirectory::read_when_there(const std::string& relative_path) const
{
    std::ifstream in(file(relative_path), std::ios::binary);
    if (!in.good()) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirectory::exists(const std::string& relative_path) const
{
    return fs::exists(file(relative_path));
}

void TempDirectory::make_directory(const std::string& relative_path) const
{
    fs::create_directories(file(relative_path));
}

// Replaces the whole state rather than adding to it: on Win32 the attributes become exactly
// READONLY or NORMAL, and on POSIX the mode becomes 0444 or 0644.
void TempDirectory::set_read_only(const std::string& relative_path, bool read_only) const
{
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesA(file(relative_path).c_str(),
                                   read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
#else
    ASSERT_EQ(chmod(file(relative_path).c_str(), read_only ? 0444 : 0644), 0);
#endif
}

// The names are sorted and each is followed by one blank, so a directory holding b and a gives "a
// b " and an empty one gives "". This iterator has no error_code, so a missing directory throws.
std::string TempDirectory::listing(const std::string& relative_directory) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file(relative_directory)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += name + " ";
    return joined;
}

// Keys use "/" separators, and directories end in "/", so a directory and a file of the same name
// stay apart. A file's value gets the "read-only: " prefix when is_read_only reports it, which
// makes a changed read-only state show up as a difference.
std::map<std::string, std::string> TempDirectory::tree() const
{
    std::map<std::string, std::string> entries;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        std::string relative = entry.path().lexically_relative(path_).generic_string();
        if (entry.is_directory()) {
            entries[relative + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Every command may leave the game's empty lock file behind: it is no change to the game.
            if (relative == "gamedata/simmerlok.lock" && bytes.empty()) continue;
            entries[relative] = (is_read_only(entry.path().string()) ? "read-only: " : "") + bytes;
        }
    }
    return entries;
}

// The first pass reports each expected path that is missing or holds other bytes. The second
// reports each actual path that was not expected, so any difference fails with one message per
// path.
void expect_same_tree(const std::map<std::string, std::string>& actual,
                      const std::map<std::string, std::string>& expected)
{
    for (const auto& [path, bytes] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end())
            ADD_FAILURE() << path << " is missing";
        else
            EXPECT_EQ(found->second, bytes) << "in " << path;
    }
    for (const auto& entry : actual)
        if (!expected.count(entry.first)) ADD_FAILURE() << entry.first << " is there too";
}

// On Win32, "/src/build/x" becomes "Z:\src\build\x"; on POSIX the path is returned unchanged.
std::string build_path(std::string path)
{
#ifdef _WIN32
    path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// The shell does the redirection, so it creates or truncates out_path and err_path. On Win32,
// cmd.exe /c runs the line, and only the process handle is kept for wait_for_process. On POSIX the
// child runs /bin/sh -c. A failed fork, or a failed CreateProcessA through the default {}, gives
// -1.
StartedProcess start_command(const std::string& command_line, const std::string& out_path, const std::string& err_path)
{
    const std::string redirected = command_line + " >" + out_path + " 2>" + err_path;
#ifdef _WIN32
    std::string command = "cmd.exe /c " + redirected;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return {};
    CloseHandle(process.hThread);
    return {reinterpret_cast<std::intptr_t>(process.hProcess)};
#else
    pid_t child = fork();
    // _exit rather than exit, so a child whose exec failed does not run the parent's atexit
    // handlers or flush its copied stdio buffers; 127 is its status then.
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", redirected.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return {child > 0 ? static_cast<std::intptr_t>(child) : -1};
#endif
}

// Both files sit directly in scratch, so a second run with the same scratch overwrites the first
// one's output. They are read only after the process has ended, so the output is complete.
ProgramRun run_command(const std::string& command_line, const TempDirectory& scratch)
{
    const std::string out = scratch.file("\\run.out"), err = scratch.file("\\run.err");
    const int status = wait_for_process(start_command(command_line, out, err));
    return {status, scratch.read("\\run.out"), scratch.read("\\run.err")};
}

// On Win32 the variables are set in this process so the child inherits them, then removed, leaving
// them unset afterwards whatever they held before. On POSIX only the forked child sets them. The
// child is this executable, found through GetModuleFileNameA or /proc/self/exe, and gets the
// filter as its only argument.
StartedProcess start_test_in_new_process(const std::string& gtest_filter,
                                      const std::vector<std::pair<std::string, std::string>>& environment)
{
    const std::string filter = "--gtest_filter=" + gtest_filter;
#ifdef _WIN32
    for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), value.c_str());
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = "\"" + std::string(program) + "\" " + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process);
    for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), nullptr);
    if (!started) return {};
    CloseHandle(process.hThread);
    return {reinterpret_cast<std::intptr_t>(process.hProcess)};
#else
    pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        execl("/proc/self/exe", "unit_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return {child > 0 ? static_cast<std::intptr_t>(child) : -1};
#endif
}

// -1 for a process that was never started. On POSIX, a failed waitpid or a child ended by a signal
// also gives -1; otherwise the exit status is 0 to 255. On Win32 the wait has no time limit and
// the handle is closed afterwards, which is why each StartedProcess is waited for once.
int wait_for_process(const StartedProcess& test)
{
    if (test.process == -1) return -1;
#ifdef _WIN32
    HANDLE process = reinterpret_cast<HANDLE>(test.process);
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
#else
    int status = 0;
    const pid_t child = static_cast<pid_t>(test.process);
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

int run_test_in_new_process(const std::string& gtest_filter,
                            const std::vector<std::pair<std::string, std::string>>& environment)
{
    return wait_for_process(start_test_in_new_process(gtest_filter, environment));
}

#ifdef _WIN32
// The Unix path of a Windows path when running under Wine; empty on Windows.
std::string unix_path_under_wine(const std::string& path)
{
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    // The function is looked up by name at run time; on Windows, where the header says the result
    // is empty, the lookup gives null. The returned buffer is freed with HeapFree on the process
    // heap after being copied.
    auto unix_file_name = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_file_name == nullptr) return std::string();
    char* name = unix_file_name(fs::path(path).wstring().c_str());
    if (name == nullptr) return std::string();
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}
#endif

#ifdef _WIN32
// Both handles are closed at once, since the program is never waited for. done() is polled every
// 20 ms until 60000 ms of sleep have passed, then asked once more, so a condition met during the
// last sleep still counts.
bool run_unix_program_under_wine(std::string command_line, const std::function<bool()>& done)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    for (int waited = 0; waited < 60000 && !done(); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}
#endif

// On Win32 the Win32 call counts only if the link exists afterwards. Otherwise both paths are
// mapped, and ln -s succeeds once link exists. An empty mapping, as on Windows, gives false. On
// POSIX the result of symlink alone decides.
bool make_symbolic_link(const std::string& target, const std::string& link)
{
#ifdef _WIN32
    // Wine's CreateSymbolicLinkA says it succeeded and makes nothing.
    if (CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        fs::exists(link))
        return true;
    const std::string unix_target = unix_path_under_wine(target), unix_link = unix_path_under_wine(link);
    return !unix_target.empty() && !unix_link.empty() &&
           run_unix_program_under_wine("/bin/ln -s " + unix_target + " " + unix_link, [&] { return fs::exists(link); });
#else
    return symlink(target.c_str(), link.c_str()) == 0;
#endif
}

// Under Wine, rm -f counts as done once link no longer exists. If the mapping or that wait fails,
// and always on POSIX, fs::remove deletes the link, and its errors are ignored.
void remove_symbolic_link(const std::string& link)
{
#ifdef _WIN32
    // Wine deletes a link's target instead of the link, and cannot see a link whose target is gone.
    const std::string unix_link = unix_path_under_wine(link);
    if (!unix_link.empty() && run_unix_program_under_wine("/bin/rm -f " + unix_link, [&] { return !fs::exists(link); }))
        return;
#endif
    std::error_code ignored;
    fs::remove(link, ignored);
}

// A signal file left by an earlier holder is removed first, because its appearance is the only
// sign that the new child holds the lock. The wait is about a minute, or none if the child never
// started. A missing signal fails the test, but the StartedProcess is still returned and must be
// waited for.
StartedProcess hold_lock_in_new_process(const std::string& lock_path, unsigned milliseconds, const TempDirectory& scratch)
{
    const std::string signal = scratch.file("\\lock-held");
    fs::remove(signal);
    StartedProcess holder = start_test_in_new_process("lock_child.hold_lock", {{HOLD_LOCK_FILE_VARIABLE, lock_path},
                                                                              {HOLD_LOCK_SIGNAL_VARIABLE, signal},
                                                                              {HOLD_LOCK_MS_VARIABLE, std::to_string(milliseconds)}});
    // Wine on two busy cores may take seconds to start a process.
    for (int waited = 0; holder.process != -1 && waited < 60000 && !fs::exists(signal); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(signal)) << "the lock holder did not start";
    return holder;
}

void set_registry_value(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value,
                        RegistryView view)
{
#ifdef _WIN32
    // Opens or creates the key with set-value access in the chosen WOW64 view. An empty value
    // deletes the named value instead of storing an empty string. The REG_SZ data includes its
    // terminating null, hence size() + 1.
    HKEY key_handle;
    ASSERT_EQ(RegCreateKeyExA(root == RegistryRoot::local_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key.c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE | (view == RegistryView::bits_32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY),
                              nullptr, &key_handle, nullptr),
              ERROR_SUCCESS);
    if (value.empty())
        RegDeleteValueA(key_handle, name.c_str());
    else
        RegSetValueExA(key_handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key_handle);
#else
    // The stand-in's lines (os.h), this value's line replaced.
    const std::string prefix = std::string(root == RegistryRoot::local_machine ? "HKLM" : "HKCU") + "\t" +
                               (view == RegistryView::bits_64 ? "64" : "32") + "\t" + key + "\t" + name + "\t";
    // On POSIX each value is one line of HKLM or HKCU, 64 or 32, key, name and value, separated by
    // tabs. Lines starting with this prefix are dropped, and one new line is appended unless value
    // is empty. For example, HKLM, 64, K, N set to "C:\G" leaves the single line
    // "HKLM\t64\tK\tN\tC:\G".
    const char* current = std::getenv("SIMMERLOK_REGISTRY");
    std::istringstream lines(current ? current : "");
    std::string kept, line;
    while (std::getline(lines, line))
        if (line.compare(0, prefix.size(), prefix) != 0) kept += line + "\n";
    if (!value.empty()) kept += prefix + value + "\n";
    setenv("SIMMERLOK_REGISTRY", kept.c_str(), 1);
#endif
}

// Always HKLM; an empty value removes the install path, as with set_registry_value.
void set_registry_install_path(const std::string& value, bool in_32_bit_view)
{
    set_registry_value(RegistryRoot::local_machine, GAME_KEY, GAME_KEY_VALUE, value,
                       in_32_bit_view ? RegistryView::bits_32 : RegistryView::bits_64);
}

// Every field is filled in, so a test that spoils one field sees a refusal caused by that field
// alone.
FoodItem pie_item()
{
    FoodItem item;
    item.name = "Pie";
    item.weight = "0.4";
    item.cost = "40";
    item.model = "food\\pie.ogf";
    item.description = "Tasty";
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = {"eat_health = 0.05"};
    return item;
}

// The order is fixed and the property lines come after icon_y, so items with different property
// counts give vectors of different lengths.
std::vector<std::string> item_fields(const FoodItem& item)
{
    std::vector<std::string> fields = {item.name,       item.weight,      item.cost,
                                       item.model,      item.description, item.grid_width,
                                       item.grid_height, item.icon_x,     item.icon_y};
    fields.insert(fields.end(), item.properties.begin(), item.properties.end());
    return fields;
}
