// The game's resource archives. All numbers are little-endian.
//
// An archive is a row of chunks, each a u32 id, a u32 size and that many bytes, from offset 0 to the
// end of the file. Bit 31 of the id marks a compressed payload. Chunk 0 holds the files' bytes and
// comes first (the later games put an INI chunk 666 before it); chunk 1, written last, holds the file
// table. A compressed payload is LZHUF (archive/lzhuf.cpp); the release archives also encipher it
// (archive/table_cipher.cpp) with a key that is not stored, so each key is tried, then none, and the
// first whose table parses exactly wins.
//
// The table is a row of entries up to its end, with no count:
//
//   u16 L                    16 + the name's length: the size of the rest of the entry
//   u32 size                 the file's size
//   u32 packed size          its size in the archive; LZO1X (archive/lzo1x.cpp) when it differs
//   u32 crc                  CRC-32 of the bytes; the game never checks it, neither does this reader
//   L - 16 bytes             the name: no terminator, backslashes, lower case ("config\misc\items.ltx")
//   u32 offset               where its bytes start, from the start of the archive
//
// Names ending in a backslash are folders, all their numbers 0. Every number is checked against the
// archive before it is used: a file's bytes lie inside chunk 0, and a compressed file cannot expand
// to more than LZO1X can give from its packed bytes.
#include "archive/game_archive.h"

#include "archive/lzhuf.h"
#include "archive/lzo1x.h"
#include "archive/table_cipher.h"
#include "platform/little_endian.h"

#include <exception>

constexpr uint32_t COMPRESSED_CHUNK = 0x80000000u;
constexpr uint32_t FILE_DATA_CHUNK = 0;
constexpr uint32_t FILE_TABLE_CHUNK = 1;
constexpr uint32_t HEADER_CHUNK = 666;
constexpr int MOST_CHUNKS = 16;  // a game archive has two or three; more is some other file
constexpr uint64_t LZO1X_MOST_EXPANSION = 255;  // output bytes per stream byte, at most

static bool fail(ArchiveError& error, ArchiveFault fault, FileError file_error = {})
{
    error = {fault, file_error};
    return false;
}

std::optional<std::vector<ArchiveEntry>> parse_archive_table(std::string_view table, uint64_t data_start,
                                                             uint64_t data_end, bool& numbers_fit)
{
    numbers_fit = true;
    std::vector<ArchiveEntry> entries;
    size_t at = 0;
    while (at < table.size()) {
        if (table.size() - at < 2) return std::nullopt;
        const size_t rest = u16_le(table, at);
        if (rest < 16 || table.size() - at - 2 < rest) return std::nullopt;
        ArchiveEntry entry;
        entry.size = u32_le(table, at + 2);
        entry.packed_size = u32_le(table, at + 6);
        entry.name.assign(table.substr(at + 14, rest - 16));
        entry.offset = u32_le(table, at + rest - 2);
        entry.folder = entry.name.empty() || entry.name.back() == '\\';
        if (!entry.folder) {
            const bool empty = entry.packed_size == 0 && entry.size == 0;
            const bool inside_data = entry.offset >= data_start &&
                                     static_cast<uint64_t>(entry.offset) + entry.packed_size <= data_end;
            const bool expansion_fits = entry.size <= entry.packed_size * LZO1X_MOST_EXPANSION;
            if (!empty && !(inside_data && expansion_fits)) numbers_fit = false;
        }
        entries.push_back(std::move(entry));
        at += 2 + rest;
    }
    if (!numbers_fit) return std::nullopt;
    return entries;
}

namespace {

struct Chunk {
    uint32_t id = 0;
    uint64_t start = 0;  // of the payload
    uint64_t size = 0;
};

}  // namespace

// The file data and table chunks of the archive, walked from offset 0 to its end.
static bool find_chunks(const std::string& path, uint64_t file_size, Chunk& data, Chunk& table, ArchiveError& error)
{
    bool have_data = false;
    bool have_table = false;
    uint64_t at = 0;
    for (int count = 0; at < file_size; ++count) {
        if (count == MOST_CHUNKS) return fail(error, ArchiveFault::foreign);
        if (file_size - at < 8) return fail(error, count == 0 ? ArchiveFault::foreign : ArchiveFault::damaged);
        std::string header;
        FileError file_error;
        if (!read_file_range(path, at, 8, header, file_error)) return fail(error, ArchiveFault::system, file_error);
        if (header.size() < 8) return fail(error, ArchiveFault::damaged);  // cut short while read
        Chunk chunk{u32_le(header, 0), at + 8, u32_le(header, 4)};
        const uint32_t kind = chunk.id & ~COMPRESSED_CHUNK;
        if (count == 0 && kind != FILE_DATA_CHUNK && kind != HEADER_CHUNK) return fail(error, ArchiveFault::foreign);
        if (chunk.size > file_size - chunk.start) return fail(error, ArchiveFault::damaged);
        if (kind == FILE_DATA_CHUNK && !have_data) {
            if (chunk.id & COMPRESSED_CHUNK) return fail(error, ArchiveFault::foreign);
            data = chunk;
            have_data = true;
        } else if (kind == FILE_TABLE_CHUNK && !have_table) {
            table = chunk;
            have_table = true;
        }
        at = chunk.start + chunk.size;
    }
    if (!have_data) return fail(error, ArchiveFault::foreign);
    if (!have_table) return fail(error, ArchiveFault::damaged);
    return true;
}

bool open_game_archive(const std::string& path, GameArchive& archive, ArchiveError& error)
{
    uint64_t size = 0;
    FileError file_error;
    if (!file_size(path, size, file_error)) return fail(error, ArchiveFault::system, file_error);
    Chunk data;
    Chunk table_chunk;
    if (!find_chunks(path, size, data, table_chunk, error)) return false;
    std::string payload;
    if (!read_file_range(path, table_chunk.start, static_cast<size_t>(table_chunk.size), payload, file_error))
        return fail(error, ArchiveFault::system, file_error);
    if (payload.size() < table_chunk.size) return fail(error, ArchiveFault::damaged);

    const uint64_t data_end = data.start + data.size;
    bool layout_parsed = false;
    auto accept = [&](std::string_view table) {
        bool numbers_fit = true;
        std::optional<std::vector<ArchiveEntry>> entries = parse_archive_table(table, data.start, data_end, numbers_fit);
        if (!numbers_fit) layout_parsed = true;
        if (!entries) return false;
        archive.path = path;
        archive.entries = std::move(*entries);
        return true;
    };
    if (!(table_chunk.id & COMPRESSED_CHUNK)) {
        if (accept(payload)) return true;
    } else {
        static const TableKey* const KEYS[] = {&WORLDWIDE_KEY, &RUSSIAN_KEY, nullptr};
        for (const TableKey* key : KEYS) {
            std::string deciphered = payload;
            if (key != nullptr) decipher_table(deciphered, *key);
            std::optional<std::string> table = lzhuf_decode(deciphered);
            if (table && accept(*table)) return true;
        }
    }
    // A table whose entries line up but whose files lie outside the data is this kind of archive
    // gone bad; one that parses under no key is some other format.
    return fail(error, layout_parsed ? ArchiveFault::damaged : ArchiveFault::foreign);
}

bool read_archive_file(const GameArchive& archive, const ArchiveEntry& entry, std::string& bytes, ArchiveError& error)
{
    FileError file_error;
    std::string packed;
    if (!read_file_range(archive.path, entry.offset, entry.packed_size, packed, file_error))
        return fail(error, ArchiveFault::system, file_error);
    if (packed.size() < entry.packed_size) return fail(error, ArchiveFault::damaged);  // the archive shrank
    if (entry.packed_size == entry.size) {
        bytes.swap(packed);
        return true;
    }
    std::string content;
    try {
        content.resize(entry.size);
    } catch (const std::exception&) {
        return fail(error, ArchiveFault::system, {FileFault::out_of_memory, 0});
    }
    if (!lzo1x_decode(packed, content.data(), content.size())) return fail(error, ArchiveFault::damaged);
    bytes.swap(content);
    return true;
}
