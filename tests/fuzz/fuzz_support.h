// Shared by the fuzz targets: one scratch game directory per fuzzing process, and file helpers that
// go around the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A fresh directory under $TMPDIR (else /dev/shm, else /tmp) holding the game's configuration and mesh directories;
// removed when the process ends normally. Its path uses slashes; the core adds backslash paths,
// which the OS layer turns into slashes.
const std::string& fuzz_game_directory();

// Writes bytes to path, replacing it; aborts the run when it cannot (the harness, not the code under
// test, is broken then).
void write_whole_file(const std::string& path, const std::string& bytes);

// True when anything is left in directory whose name starts with "~" (the OS layer's temporary files).
bool temporary_file_left(const std::string& directory);

// Stops the run with a report that libFuzzer turns into a saved crash input.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
