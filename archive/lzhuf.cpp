// LZHUF as the archives use it: the classic LZSS with an adaptive Huffman coder.
//
// A payload is a u32 (little-endian) of the decoded size, then a bit stream, most significant bit
// first. Each symbol is a path from the tree's root (0 left, 1 right): 0..255 is a literal byte,
// 256..313 a match of symbol - 253 bytes (3..60). A match is followed by its position i: the upper
// 6 bits through a fixed prefix code (3 to 8 bits), then the lower 6 bits as they are. The copy
// starts at (r - i - 1) in a 4096-byte ring whose first 4036 bytes start as blanks and whose write
// position r starts at 4036; it goes byte by byte, so it may overlap what it writes.
#include "archive/lzhuf.h"

#include "platform/little_endian.h"

#include <algorithm>
#include <cstring>
#include <exception>

constexpr uint16_t MOST_FREQUENT = 0x4000;  // the root's frequency that halves them all

const uint8_t LZHUF_POSITION_CODE[64] = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90, 0x94, 0x98, 0x9C,
    0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE,
    0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

const uint8_t LZHUF_POSITION_CODE_LENGTH[64] = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

void start_lzhuf_tree(LzhufTree& tree)
{
    for (int i = 0; i < LZHUF_SYMBOLS; ++i) {
        tree.frequency[i] = 1;
        tree.son[i] = i + LZHUF_TREE_SIZE;
        tree.parent[i + LZHUF_TREE_SIZE] = i;
    }
    for (int i = 0, node = LZHUF_SYMBOLS; node <= LZHUF_ROOT; i += 2, ++node) {
        tree.frequency[node] = static_cast<uint16_t>(tree.frequency[i] + tree.frequency[i + 1]);
        tree.son[node] = i;
        tree.parent[i] = tree.parent[i + 1] = node;
    }
    tree.frequency[LZHUF_TREE_SIZE] = 0xFFFF;
    tree.parent[LZHUF_ROOT] = 0;
}

// Halves every leaf's frequency and builds the tree again from the leaves.
static void rebuild_lzhuf_tree(LzhufTree& tree)
{
    int leaves = 0;
    for (int i = 0; i < LZHUF_TREE_SIZE; ++i) {
        if (tree.son[i] >= LZHUF_TREE_SIZE) {
            tree.frequency[leaves] = static_cast<uint16_t>((tree.frequency[i] + 1) / 2);
            tree.son[leaves] = tree.son[i];
            ++leaves;
        }
    }
    for (int i = 0, node = LZHUF_SYMBOLS; node < LZHUF_TREE_SIZE; i += 2, ++node) {
        const uint16_t frequency = static_cast<uint16_t>(tree.frequency[i] + tree.frequency[i + 1]);
        int place = node - 1;
        while (frequency < tree.frequency[place]) --place;
        ++place;
        std::memmove(&tree.frequency[place + 1], &tree.frequency[place], (node - place) * sizeof tree.frequency[0]);
        tree.frequency[place] = frequency;
        std::memmove(&tree.son[place + 1], &tree.son[place], (node - place) * sizeof tree.son[0]);
        tree.son[place] = i;
    }
    for (int i = 0; i < LZHUF_TREE_SIZE; ++i) {
        const int son = tree.son[i];
        if (son >= LZHUF_TREE_SIZE) tree.parent[son] = i;
        else tree.parent[son] = tree.parent[son + 1] = i;
    }
}

void update_lzhuf_tree(LzhufTree& tree, int symbol)
{
    if (tree.frequency[LZHUF_ROOT] == MOST_FREQUENT) rebuild_lzhuf_tree(tree);
    int node = tree.parent[symbol + LZHUF_TREE_SIZE];
    do {
        const uint16_t frequency = ++tree.frequency[node];
        int swap_with = node + 1;
        if (frequency > tree.frequency[swap_with]) {
            while (frequency > tree.frequency[++swap_with]) {}
            --swap_with;
            tree.frequency[node] = tree.frequency[swap_with];
            tree.frequency[swap_with] = frequency;

            const int son = tree.son[node];
            tree.parent[son] = swap_with;
            if (son < LZHUF_TREE_SIZE) tree.parent[son + 1] = swap_with;
            const int other_son = tree.son[swap_with];
            tree.son[swap_with] = son;
            tree.parent[other_son] = node;
            if (other_son < LZHUF_TREE_SIZE) tree.parent[other_son + 1] = node;
            tree.son[node] = other_son;
            node = swap_with;
        }
    } while ((node = tree.parent[node]) != 0);
}

namespace {

// Reads the stream's bits; past its end it reads zeros, and overrun() says so afterwards.
class BitReader {
public:
    explicit BitReader(std::string_view stream) : stream_(stream) {}

    int bit()
    {
        const size_t byte = position_ >> 3;
        const int value = byte < stream_.size() ? (static_cast<uint8_t>(stream_[byte]) >> (7 - (position_ & 7))) & 1 : 0;
        ++position_;
        return value;
    }

    int bits(int count)
    {
        int value = 0;
        while (count-- > 0) value = (value << 1) | bit();
        return value;
    }

    bool overrun() const { return position_ > stream_.size() * 8; }

private:
    std::string_view stream_;
    size_t position_ = 0;
};

}  // namespace

// The largest size a stream can decode to: a symbol takes at least one bit, a match's position at
// least nine more, so a stream bit yields at most 60 / 10 = 6 bytes. A bigger size is damage, and
// never leads to a buffer reserved from it.
static bool size_fits_stream(uint64_t size, size_t stream_size)
{
    return size <= static_cast<uint64_t>(stream_size) * 8 * 6;
}

std::optional<std::string> lzhuf_decode(std::string_view payload)
{
    if (payload.size() < 4) return std::nullopt;
    const uint32_t size = u32_le(payload, 0);
    const std::string_view stream = payload.substr(4);
    if (!size_fits_stream(size, stream.size())) return std::nullopt;

    std::string out;
    try {
        out.resize(size);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    LzhufTree tree;
    start_lzhuf_tree(tree);
    uint8_t ring[LZHUF_RING_SIZE];
    std::memset(ring, LZHUF_RING_FILL, LZHUF_RING_START);
    std::memset(ring + LZHUF_RING_START, 0, LZHUF_RING_SIZE - LZHUF_RING_START);
    int r = LZHUF_RING_START;
    BitReader reader(stream);
    size_t done = 0;
    while (done < size) {
        int node = tree.son[LZHUF_ROOT];
        while (node < LZHUF_TREE_SIZE) node = tree.son[node + reader.bit()];
        const int symbol = node - LZHUF_TREE_SIZE;
        update_lzhuf_tree(tree, symbol);
        if (symbol < 256) {
            out[done++] = static_cast<char>(symbol);
            ring[r] = static_cast<uint8_t>(symbol);
            r = (r + 1) & (LZHUF_RING_SIZE - 1);
        } else {
            const int first = reader.bits(8);
            const int upper = static_cast<int>(std::upper_bound(LZHUF_POSITION_CODE, LZHUF_POSITION_CODE + 64,
                                                                static_cast<uint8_t>(first)) - LZHUF_POSITION_CODE) - 1;
            const int extra = LZHUF_POSITION_CODE_LENGTH[upper] - 2;
            const int lower = ((first << extra) | reader.bits(extra)) & 0x3F;
            const int position = (upper << 6) | lower;
            const size_t length = static_cast<size_t>(symbol - 256 + LZHUF_THRESHOLD + 1);
            if (length > size - done) return std::nullopt;
            int from = (r - position - 1) & (LZHUF_RING_SIZE - 1);
            for (size_t k = 0; k < length; ++k) {
                const uint8_t byte = ring[from];
                from = (from + 1) & (LZHUF_RING_SIZE - 1);
                out[done++] = static_cast<char>(byte);
                ring[r] = byte;
                r = (r + 1) & (LZHUF_RING_SIZE - 1);
            }
        }
        if (reader.overrun()) return std::nullopt;
    }
    return out;
}
