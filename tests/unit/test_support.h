// Fixtures shared by the unit tests: a temporary game directory and small file helpers that go
// around the code under test (std::filesystem and plain streams), so a fault there cannot hide.
#pragma once

#include "model/food_item.h"
#include "platform/os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fresh, empty directory that is removed with everything in it when the test ends.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // The directory as the programs take it: no trailing separator.
    const std::string& path() const { return path_; }

    // Full path of a game-relative path ("\gamedata\...").
    std::string file(const std::string& relative_path) const;

    // Writes bytes, creating parent directories.
    void write(const std::string& relative_path, const std::string& bytes) const;
    // The file's bytes; fails the test when it cannot be read.
    std::string read(const std::string& relative_path) const;
    // The same, or nothing while it cannot be read: for polling a file that a program's commit
    // replaces, which sets the old file aside for a moment before it renames the new one in.
    std::optional<std::string> read_when_there(const std::string& relative_path) const;
    bool exists(const std::string& relative_path) const;
    void make_directory(const std::string& relative_path) const;
    void set_read_only(const std::string& relative_path, bool read_only) const;
    // Names of everything directly in the directory that holds relative_path's target.
    std::string listing(const std::string& relative_directory) const;
    // Everything under the directory: each file's relative path ("/"-separated) with its bytes and
    // read-only state, each directory's path with "/" appended and no bytes. Two trees compare equal
    // when every file is byte-identical and nothing was added or removed. The game's lock file, when
    // empty, is left out: any command may leave it behind.
    std::map<std::string, std::string> tree() const;

private:
    std::string path_;
};

// EXPECT_EQ of two trees (TempDirectory::tree) that names each path held by one tree only and shows
// each file whose bytes differ on its own, instead of printing both trees whole.
void expect_same_tree(const std::map<std::string, std::string>& actual,
                      const std::map<std::string, std::string>& expected);

// Sets a registry value (on POSIX its stand-in, os.h) for the length of a test; empty removes it.
void set_registry_value(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value,
                        RegistryView view = RegistryView::bits_64);

// Sets the game's own registry value: in the 64-bit view, or in the 32-bit view where the game's own
// installer writes it.
void set_registry_install_path(const std::string& value, bool in_32_bit_view = false);

// A small complete item, "Pie" with one property line, for tests that only need some item.
FoodItem pie_item();

// Every field of an item, properties last, for comparing two items with a readable difference.
std::vector<std::string> item_fields(const FoodItem& item);

// A path of the build tree (an absolute POSIX path, as CMake gives it) as this program reaches it:
// under Wine through the drive Z:, which maps the root.
std::string build_path(std::string path);

// What a program run to its end gave: its exit status (-1 when it did not end normally) and what it
// wrote to standard output and standard error.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs command_line through the system's shell, its output streams sent to files in scratch, and
// waits for it. The command line takes no quoting: its paths hold no blanks.
ProgramRun run_command(const std::string& command_line, const TempDirectory& scratch);

// Runs the one test named by gtest_filter in a new process of this test program, with the
// environment variables given set for it; its exit code, or -1 when it could not be run.
int run_test_in_new_process(const std::string& gtest_filter,
                            const std::vector<std::pair<std::string, std::string>>& environment);

// A process started without waiting for it; wait_for_process gives its exit code (or -1) and must be
// called once for every started process.
struct StartedProcess {
    std::intptr_t process = -1;  // the process id (POSIX) or process handle (Win32); -1 when not started
};
int wait_for_process(const StartedProcess& test);

// run_test_in_new_process, without waiting.
StartedProcess start_test_in_new_process(const std::string& gtest_filter,
                                      const std::vector<std::pair<std::string, std::string>>& environment);

// run_command, without waiting: its output streams go to the files out_path and err_path.
StartedProcess start_command(const std::string& command_line, const std::string& out_path, const std::string& err_path);

#ifdef _WIN32
// The Unix path of a path as Wine maps it; empty when there is none.
std::string unix_path_under_wine(const std::string& path);

// Runs a Unix program (a full path, then its arguments) under Wine, which starts it but does not wait
// for it or give its exit code: waits up to a minute until done() holds; false when it never did.
bool run_unix_program_under_wine(std::string command_line, const std::function<bool()>& done);
#endif

// Makes link a symbolic link to the file target (both full paths). Under Wine, which cannot make one
// through Win32, the system's ln makes it. False when the system allows none.
bool make_symbolic_link(const std::string& target, const std::string& link);

// Removes a symbolic link made by make_symbolic_link, while its target is still there (Wine cannot
// remove one itself: a test must call this before its temporary directory goes).
void remove_symbolic_link(const std::string& link);

// What the child test lock_child.hold_lock is told: the file to lock, the file it creates once it
// holds the lock, and for how long it holds it.
constexpr const char* HOLD_LOCK_FILE_VARIABLE = "SIMMERLOK_TEST_LOCK_FILE";
constexpr const char* HOLD_LOCK_SIGNAL_VARIABLE = "SIMMERLOK_TEST_LOCK_SIGNAL";
constexpr const char* HOLD_LOCK_MS_VARIABLE = "SIMMERLOK_TEST_LOCK_MS";

// Starts a new process of this test program that locks the file at lock_path whole (as a command
// locks a game) and holds it for milliseconds, then ends; returns once the lock is held. The
// process is waited for with wait_for_process.
StartedProcess hold_lock_in_new_process(const std::string& lock_path, unsigned milliseconds, const TempDirectory& scratch);
