/*
 * Creates one scratch game directory per process on first request, with the configuration, English
 * text, mesh and UI texture subdirectories, and registers its removal at exit. The path is kept in
 * a file-level string that every later call returns. Also writes whole files, aborting on failure,
 * and scans a directory for names starting with "~".
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <filesystem>
#include <fstream>

static std::string scratch_directory;

static void remove_scratch_directory()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch_directory, ignored);
}

const std::string& fuzz_game_directory()
{
    // Only the first call creates anything; later calls return the stored path unchanged.
    if (scratch_directory.empty()) {
        // Memory-backed /dev/shm makes the file-based targets several times faster than a disk.
        const char* base = std::getenv("TMPDIR");
        if (base == nullptr || *base == '\0') base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/smk-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratch_directory = pattern;
        // Handlers registered with atexit do not run on std::abort, so a failed check leaves the
        // directory in place.
        std::atexit(remove_scratch_directory);
        for (const char* directory : {"/gamedata/config/misc", "/gamedata/config/text/eng", "/gamedata/meshes",
                                      "/gamedata/textures/ui"})
            std::filesystem::create_directories(scratch_directory + directory);
    }
    return scratch_directory;
}

void write_whole_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

bool temporary_file_left(const std::string& directory)
{
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return false;
    bool found = false;
    // readdir also yields "." and "..", which never start with "~", so they cannot set found.
    while (dirent* entry = readdir(listing))
        if (entry->d_name[0] == '~') found = true;
    closedir(listing);
    return found;
}
