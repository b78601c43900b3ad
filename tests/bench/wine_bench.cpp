// The benchmark's Windows helper, run under Wine by scripts/bench.sh: the floor of Wine's own calls
// and the real installer timed and measured from outside, as a player sees it.
//
//   simmerlok_wine_bench floor <file> <copy>
//       CopyFile of file to copy and FlushFileBuffers of the copy (a commit flushes what it wrote),
//       then CNG SHA-256 of file's bytes (read first, not timed); prints both times in seconds.
//   simmerlok_wine_bench install <installer.exe> <folder> <game directory>
//       starts the installer in folder (which holds its package) with the game's registry value
//       set to game directory, clicks Install and waits for the "Success" box; prints the seconds
//       from the click to the box, the installer's working set before the click and its peak
//       working set at the box, in bytes.
// Paths are Unix or Windows paths; every command fails loudly.
#include "platform/os.h"
#include "platform/sha256.h"
#include "installer/resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <windows.h>

#include <psapi.h>

#include <cstdio>

static int fail(const std::string& what)
{
    std::fprintf(stderr, "simmerlok_wine_bench: %s\n", what.c_str());
    return 1;
}

static double seconds_since(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

static LARGE_INTEGER now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter;
}

static int copy_and_hash(const std::string& file, const std::string& copy)
{
    DeleteFileA(copy.c_str());
    const LARGE_INTEGER copy_start = now();
    FileError error;
    if (!CopyFileA(file.c_str(), copy.c_str(), TRUE) || !flush_file(copy, error)) return fail("CopyFile " + file);
    const double copy_seconds = seconds_since(copy_start);

    std::string bytes;
    if (!read_file(file, bytes)) return fail("cannot read " + file);
    const LARGE_INTEGER hash_start = now();
    if (sha256_hex(bytes).empty()) return fail("CNG failed");
    std::printf("%.6f %.6f\n", copy_seconds, seconds_since(hash_start));
    return 0;
}

static bool memory_of(HANDLE process, PROCESS_MEMORY_COUNTERS& counters)
{
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process, &counters, sizeof counters) != 0;
}

static int install(const std::string& installer, const std::string& folder, const std::string& game_directory)
{
    set_registry_install_path(game_directory);
    RunningProgram program;
    if (!start_program(installer, folder, program)) return fail("cannot start " + installer);
    HWND window = wait_for_window(program, "#32770", "S.T.A.L.K.E.R Installer");
    PROCESS_MEMORY_COUNTERS idle, done;
    if (!window || !memory_of(program.process, idle)) {
        stop_started_programs();
        return fail("no installer window");
    }
    const LARGE_INTEGER start = now();
    click_button(window, IDC_INSTALL);
    HWND box = nullptr;
    for (int polls = 0; !box && polls < 60000; ++polls) {
        box = wait_for_window(program, "#32770", "Success", 0);
        if (!box) Sleep(1);
    }
    const double seconds = seconds_since(start);
    const bool measured = box && memory_of(program.process, done);
    const std::string text = box ? message_box_text(box) : "";
    stop_started_programs();
    set_registry_install_path("");
    if (!measured) return fail("no Success box");
    std::printf("%.6f %zu %zu\n", seconds, idle.WorkingSetSize, done.PeakWorkingSetSize);
    return 0;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "floor" && argc == 4) return copy_and_hash(windows_path(argv[2]), windows_path(argv[3]));
    if (command == "install" && argc == 5)
        return install(windows_path(argv[2]), windows_path(argv[3]), windows_path(argv[4]));
    return fail("usage: see the top of wine_bench.cpp");
}
