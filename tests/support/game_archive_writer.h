// The test side of the game's archives: an LZHUF encoder, the table cipher's enciphering, a small
// LZO1X compressor and an archive writer. Shared by the unit tests, the fuzz seeds and the benchmark,
// so that each builds archives the way the game's packer lays them out.
#pragma once

#include "archive/table_cipher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A chunk payload: the u32 size, then the LZHUF stream. With matches false every byte is a literal,
// which makes the stream independent of how matches are chosen.
std::string lzhuf_encode(std::string_view bytes, bool matches = true);

// Enciphers a payload in place, as the game's packer does after compressing the table.
void encipher_table(std::string& payload, const TableKey& key);

// A valid LZO1X stream of bytes (greedy matches; not the library's choices, which the native tests
// take from liblzo2 itself).
std::string lzo1x_compress_for_tests(std::string_view bytes);

// CRC-32 of bytes, as zlib computes it.
uint32_t crc32_of(std::string_view bytes);

struct ArchiveMember {
    std::string name;    // as the table stores it; a trailing backslash makes a folder
    std::string bytes;   // the file's bytes
    std::string packed;  // its bytes in the archive: LZO1X when given, else stored as they are
};

// The member with its bytes LZO1X-compressed by lzo1x_compress_for_tests.
ArchiveMember compressed_member(std::string name, std::string bytes);
ArchiveMember stored_member(std::string name, std::string bytes);

enum class TableCoding { worldwide, russian, unenciphered, plain };  // plain: chunk 1 without the mark

// One entry of a table: the name as stored, the file's size and CRC-32, its packed size and offset.
std::string archive_table_entry(const std::string& name, uint32_t size, uint32_t packed_size, uint32_t crc,
                                uint32_t offset);

// The table's bytes before LZHUF: one entry per member, offsets as given.
std::string archive_table(const std::vector<ArchiveMember>& members, const std::vector<uint32_t>& offsets);

// A whole archive: chunk 0 with the members' packed bytes in order, then the table chunk.
std::string game_archive_bytes(const std::vector<ArchiveMember>& members, TableCoding coding = TableCoding::worldwide);

// The table chunk (id, size, payload) for a table, coded as asked.
std::string table_chunk(const std::string& table, TableCoding coding);
