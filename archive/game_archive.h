// The game's resource archives (gamedata.db0 ... gamedata.dbb): their file table, and the bytes of
// the files asked for. Archives are only ever read, and never whole: a release archive runs to GBs.
#pragma once

#include "platform/os.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ArchiveEntry {
    std::string name;           // as the table stores it: backslashes, lower case, no mount point
    uint32_t size = 0;          // the file's size
    uint32_t packed_size = 0;   // its size in the archive; LZO1X-compressed when it differs from size
    uint32_t offset = 0;        // where its bytes start in the archive
    bool folder = false;        // a name ending in a backslash (or none at all): no file to read
};

enum class ArchiveFault {
    none,
    foreign,   // not laid out as a game archive this program can read
    damaged,   // laid out as one, but cut short or with numbers or data that do not add up
    system,    // the system could not read it (file_error says why)
};

struct ArchiveError {
    ArchiveFault fault = ArchiveFault::none;
    FileError file_error;
};

struct GameArchive {
    std::string path;                  // in the system's form
    std::vector<ArchiveEntry> entries; // in table order, folders included
};

// Reads the archive's table (and nothing else). False, error saying why, when it cannot.
bool open_game_archive(const std::string& path, GameArchive& archive, ArchiveError& error);

// The bytes of one file of the archive, read from its place and decompressed.
bool read_archive_file(const GameArchive& archive, const ArchiveEntry& entry, std::string& bytes, ArchiveError& error);

// The entries of a decoded table whose files all lie within [data_start, data_end) of the archive.
// Nothing when the table does not parse exactly, or when numbers_fit says a number does not fit
// (false: the table's layout parses but a file lies outside the data).
std::optional<std::vector<ArchiveEntry>> parse_archive_table(std::string_view table, uint64_t data_start,
                                                             uint64_t data_end, bool& numbers_fit);
