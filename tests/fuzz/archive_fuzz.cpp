// The archive reader on any file: the chunk walk, the table under every key, and every file the table
// lists. Whatever the bytes, it either refuses with a reason or lists files that lie inside the
// archive and reads each one to exactly its size (a stored one to the very bytes at its offset).
#include "fuzz_support.h"

#include "archive/game_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz_game_directory() + "/gamedata.db0";
    write_whole_file(path, file);

    GameArchive archive;
    ArchiveError error;
    if (!open_game_archive(path, archive, error)) {
        FUZZ_CHECK(error.fault == ArchiveFault::foreign || error.fault == ArchiveFault::damaged);
        return 0;
    }
    for (const ArchiveEntry& entry : archive.entries) {
        if (entry.folder) continue;
        FUZZ_CHECK(entry.packed_size == 0 || (entry.offset >= 8 && entry.offset + uint64_t{entry.packed_size} <= size));
        std::string bytes;
        if (!read_archive_file(archive, entry, bytes, error)) {
            FUZZ_CHECK(error.fault == ArchiveFault::damaged && entry.size != entry.packed_size);
            continue;
        }
        FUZZ_CHECK(bytes.size() == entry.size);
        // An empty file's offset is never used, so it may lie anywhere.
        if (entry.size == entry.packed_size && entry.size > 0)
            FUZZ_CHECK(bytes == file.substr(entry.offset, entry.size));
    }
    return 0;
}
