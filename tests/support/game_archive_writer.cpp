/*
 * Builds game archive bytes for tests. The member data comes first, then a table chunk that lists
 * each member's name, sizes, CRC-32 and offset. The chunk is either plain, or LZHUF-coded and
 * optionally enciphered with one of two keys. Two encoders feed it: lzhuf_encode, which writes
 * adaptive Huffman symbols through the shared LzhufTree, and lzo1x_compress_for_tests, which packs
 * member bytes into literal and match instructions ending with an end marker.
 */
#include "tests/support/game_archive_writer.h"

#include "archive/lzhuf.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Packs bits most significant first; used_ counts the bits already filled in the last byte, and 0
// means the next bit starts a new byte.
class BitWriter {
public:
    // Writes the low count bits of value, highest first; put(5, 3) writes 1, 0, 1.
    void put(uint32_t value, int count)
    {
        while (count-- > 0) put_bit((value >> count) & 1);
    }
    void put_bit(int bit)
    {
        if (used_ == 0) bytes_.push_back(0);
        if (bit) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> used_));
        used_ = (used_ + 1) & 7;
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
    int used_ = 0;
};

void put_symbol(LzhufTree& tree, BitWriter& out, int symbol)
{
    // A leaf sits at symbol + LZHUF_TREE_SIZE; walking up gives the code in reverse, so it is
    // written back to front.
    std::vector<int> path;  // from the leaf up: whether each node is its parent's right son
    for (int node = tree.parent[symbol + LZHUF_TREE_SIZE]; node != LZHUF_ROOT; node = tree.parent[node])
        path.push_back(node & 1);
    for (auto bit = path.rbegin(); bit != path.rend(); ++bit) out.put_bit(*bit);
    // The tree adapts only after the symbol is written, so the decoder, reading with the same
    // tree, stays in step.
    update_lzhuf_tree(tree, symbol);
}

void put_u32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string lzhuf_encode(std::string_view bytes, bool matches)
{
    // Matches are looked for in the ring as the decoder sees it: the blanks it starts with, then the
    // bytes so far.
    const std::string text = std::string(LZHUF_RING_START, static_cast<char>(LZHUF_RING_FILL)) + std::string(bytes);
    // Hash chains: last_at holds the newest position for each 16-bit hash, and previous links each
    // position to the older one with the same hash.
    std::vector<int> last_at(1 << 16, -1);
    std::vector<int> previous(text.size(), -1);
    auto hash = [&](size_t at) {
        return (static_cast<uint8_t>(text[at]) * 251u + static_cast<uint8_t>(text[at + 1]) * 13u +
                static_cast<uint8_t>(text[at + 2])) & 0xFFFF;
    };
    auto remember = [&](size_t at) {
        // A hash needs three bytes, so the last two positions are never remembered.
        if (at + 2 >= text.size()) return;
        previous[at] = last_at[hash(at)];
        last_at[hash(at)] = static_cast<int>(at);
    };
    // The ring's initial fill is remembered too, so the first bytes can match against the blanks.
    for (size_t at = 0; at < LZHUF_RING_START; ++at) remember(at);

    LzhufTree tree;
    start_lzhuf_tree(tree);
    BitWriter out;
    size_t at = LZHUF_RING_START;
    while (at < text.size()) {
        size_t best_length = 0;
        size_t best_from = 0;
        if (matches && at + 2 < text.size()) {
            const size_t longest = std::min<size_t>(LZHUF_LONGEST_MATCH, text.size() - at);
            int tries = 64;
            // At most 64 candidates per position bound the time; chains run to older positions, so
            // once one lies beyond the ring every later one does too.
            for (int from = last_at[hash(at)]; from >= 0 && tries-- > 0; from = previous[from]) {
                if (at - from > LZHUF_RING_SIZE) break;
                size_t length = 0;
                while (length < longest && text[from + length] == text[at + length]) ++length;
                if (length > best_length) {
                    best_length = length;
                    best_from = from;
                }
            }
        }
        // Short matches go out as literals; a match of length 3 becomes symbol 256, since lengths
        // are offset by 253.
        if (best_length > LZHUF_THRESHOLD) {
            put_symbol(tree, out, static_cast<int>(best_length) + 253);
            // The position is the distance minus one, split into an upper part coded by table and
            // six plain low bits; position 200 gives upper 3 and low bits 8. The table code is
            // left-aligned in a byte, hence the shift.
            const uint32_t position = static_cast<uint32_t>(at - best_from - 1);
            const int upper = position >> 6;
            out.put(LZHUF_POSITION_CODE[upper] >> (8 - LZHUF_POSITION_CODE_LENGTH[upper]), LZHUF_POSITION_CODE_LENGTH[upper]);
            out.put(position & 0x3F, 6);
        } else {
            best_length = 1;
            put_symbol(tree, out, static_cast<uint8_t>(text[at]));
        }
        // Every covered position, including those inside a match, joins the chains.
        for (size_t k = 0; k < best_length; ++k) remember(at + k);
        at += best_length;
    }
    std::string payload;
    // The payload starts with the uncoded size, little-endian.
    put_u32(payload, static_cast<uint32_t>(bytes.size()));
    return payload + out.bytes();
}

void encipher_table(std::string& payload, const TableKey& key)
{
    const std::array<uint8_t, 256> substitution = table_substitution(key);
    TableCipherRandom keystream(key.stream_seed);
    // Each byte is substituted first, then XORed with the next keystream byte.
    for (char& byte : payload) byte = static_cast<char>(substitution[static_cast<uint8_t>(byte)] ^ keystream.random(256));
}

namespace {

void put_length_extension(std::string& out, size_t rest)
{
    // Each zero byte stands for 255 more; a rest of 600 gives 0, 0, 90.
    while (rest > 255) {
        out.push_back(0);
        rest -= 255;
    }
    out.push_back(static_cast<char>(rest));
}

// A run of literals after a match (or at the start): its count goes into the last match's two low
// bits when it is 1..3, else into an instruction of its own.
void put_literals(std::string& out, std::string_view literals, size_t last_match_end, bool at_start)
{
    const size_t count = literals.size();
    if (count == 0) return;
    // The first instruction of a stream carries up to 238 literals as 17 + count, which fits in
    // one byte.
    if (at_start && count <= 238) {
        out.push_back(static_cast<char>(17 + count));
    } else if (!at_start && count <= 3) {
        // The two bytes at last_match_end - 2 are the match's distance bytes, whose low two bits
        // put_match leaves zero.
        out[last_match_end - 2] = static_cast<char>(out[last_match_end - 2] | count);
    } else if (count <= 18) {
        // Counts 4 to 18 give 1 to 15; a zero byte escapes to the extension, counting from 18.
        out.push_back(static_cast<char>(count - 3));
    } else {
        out.push_back(0);
        put_length_extension(out, count - 18);
    }
    out.append(literals);
}

void put_match(std::string& out, size_t length, size_t distance)
{
    // Two-byte form: length 5 at distance 10 gives 132 ((4 << 5) | (1 << 2)), then 1 (9 >> 3).
    if (length <= 8 && distance <= 2048) {
        out.push_back(static_cast<char>(((length - 1) << 5) | (((distance - 1) & 7) << 2)));
        out.push_back(static_cast<char>((distance - 1) >> 3));
        return;
    }
    // Far matches keep bit 14 of distance - 16384 in op bit 3 and the low 14 bits in the tail.
    // Near ones keep distance - 1. length - 2 goes into the op's low bits, or an extension when it
    // does not fit.
    const bool far = distance > 16384;
    const size_t tail = (far ? (distance - 16384) & 0x3FFF : distance - 1) << 2;
    const size_t short_length = far ? 7 : 31;
    const int op = far ? 16 | (((distance - 16384) >> 14) << 3) : 32;
    if (length - 2 <= short_length) {
        out.push_back(static_cast<char>(op | (length - 2)));
    } else {
        out.push_back(static_cast<char>(op));
        put_length_extension(out, length - 2 - short_length);
    }
    out.push_back(static_cast<char>(tail & 0xFF));
    out.push_back(static_cast<char>(tail >> 8));
}

}  // namespace

std::string lzo1x_compress_for_tests(std::string_view bytes)
{
    // 16384 + 32767: the largest distance the far form can hold.
    constexpr size_t FARTHEST = 49151;
    std::vector<int64_t> last_at(1 << 14, -1);
    auto hash = [&](size_t at) {
        uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        // Multiplicative hash of four bytes, keeping the top 14 bits to index last_at.
        return (value * 2654435761u) >> 18;
    };
    std::string out;
    size_t literal_start = 0;
    size_t last_match_end = 0;  // where the last match's instruction ends in out; 0 before the first
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const uint32_t key = hash(at);
        const int64_t from = last_at[key];
        last_at[key] = static_cast<int64_t>(at);
        // Only the newest position per hash is tried, and memcmp rejects hash collisions.
        if (from < 0 || at - from > FARTHEST || std::memcmp(bytes.data() + from, bytes.data() + at, 4) != 0) {
            ++at;
            continue;
        }
        size_t length = 4;
        while (at + length < bytes.size() && bytes[from + length] == bytes[at + length]) ++length;
        // Literals count as at the start only while nothing has been written.
        put_literals(out, bytes.substr(literal_start, at - literal_start), last_match_end, last_match_end == 0 && out.empty());
        put_match(out, length, at - from);
        last_match_end = out.size();
        at += length;
        literal_start = at;
    }
    // Trailing literals; with no match ever written they use the start form.
    put_literals(out, bytes.substr(literal_start), last_match_end, out.empty());
    // End-of-stream instruction.
    out += std::string("\x11\x00\x00", 3);
    return out;
}

uint32_t crc32_of(std::string_view bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        // Reflected CRC-32, one bit at a time; 0u - (crc & 1) is all ones exactly when the low bit
        // is set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

ArchiveMember compressed_member(std::string name, std::string bytes)
{
    std::string packed = lzo1x_compress_for_tests(bytes);
    // lzo1x_compress_for_tests always emits at least the end marker, so packed is never empty
    // here.
    return {std::move(name), std::move(bytes), std::move(packed)};
}

ArchiveMember stored_member(std::string name, std::string bytes)
{
    // An empty packed string marks the member as stored raw.
    return {std::move(name), std::move(bytes), std::string()};
}

std::string archive_table_entry(const std::string& name, uint32_t size, uint32_t packed_size, uint32_t crc,
                                uint32_t offset)
{
    std::string entry;
    // The two-byte count covers everything after it: four 32-bit fields plus the name.
    const uint16_t rest = static_cast<uint16_t>(16 + name.size());
    entry.push_back(static_cast<char>(rest & 0xFF));
    entry.push_back(static_cast<char>(rest >> 8));
    put_u32(entry, size);
    put_u32(entry, packed_size);
    put_u32(entry, crc);
    entry += name;
    put_u32(entry, offset);
    return entry;
}

std::string archive_table(const std::vector<ArchiveMember>& members, const std::vector<uint32_t>& offsets)
{
    std::string table;
    for (size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& member = members[i];
        // A name ending in a backslash is a folder, listed with every number zero.
        if (!member.name.empty() && member.name.back() == '\\') {
            table += archive_table_entry(member.name, 0, 0, 0, 0);
            continue;
        }
        const std::string& packed = member.packed.empty() ? member.bytes : member.packed;
        table += archive_table_entry(member.name, static_cast<uint32_t>(member.bytes.size()),
                                     static_cast<uint32_t>(packed.size()), crc32_of(member.bytes), offsets[i]);
    }
    return table;
}

// Plain tables are flagged 1; coded ones 0x80000001, followed by the coded payload's size.
std::string table_chunk(const std::string& table, TableCoding coding)
{
    std::string chunk;
    if (coding == TableCoding::plain) {
        put_u32(chunk, 1);
        put_u32(chunk, static_cast<uint32_t>(table.size()));
        return chunk + table;
    }
    std::string payload = lzhuf_encode(table);
    if (coding == TableCoding::worldwide) encipher_table(payload, WORLDWIDE_KEY);
    if (coding == TableCoding::russian) encipher_table(payload, RUSSIAN_KEY);
    put_u32(chunk, 0x80000001u);
    put_u32(chunk, static_cast<uint32_t>(payload.size()));
    return chunk + payload;
}

std::string game_archive_bytes(const std::vector<ArchiveMember>& members, TableCoding coding)
{
    std::string data;
    std::vector<uint32_t> offsets;
    for (const ArchiveMember& member : members) {
        const bool folder = !member.name.empty() && member.name.back() == '\\';
        // Offsets count from the archive's start, past its 8-byte header (a zero word and the data
        // size); folders take an offset but add no data.
        offsets.push_back(static_cast<uint32_t>(8 + data.size()));
        if (!folder) data += member.packed.empty() ? member.bytes : member.packed;
    }
    std::string archive;
    put_u32(archive, 0);
    put_u32(archive, static_cast<uint32_t>(data.size()));
    archive += data;
    return archive + table_chunk(archive_table(members, offsets), coding);
}
