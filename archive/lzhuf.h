// LZHUF, the compression of the archives' chunk payloads: LZSS over a 4096-byte ring with an
// adaptive Huffman coder of its literals and match lengths (archive/lzhuf.cpp tells the layout).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int LZHUF_RING_SIZE = 4096;
constexpr int LZHUF_LONGEST_MATCH = 60;
constexpr int LZHUF_THRESHOLD = 2;                                                  // matches are 3..60 bytes
constexpr int LZHUF_SYMBOLS = 256 - LZHUF_THRESHOLD + LZHUF_LONGEST_MATCH;          // 314
constexpr int LZHUF_TREE_SIZE = 2 * LZHUF_SYMBOLS - 1;                              // 627
constexpr int LZHUF_ROOT = LZHUF_TREE_SIZE - 1;
constexpr int LZHUF_RING_START = LZHUF_RING_SIZE - LZHUF_LONGEST_MATCH;              // 4036
constexpr uint8_t LZHUF_RING_FILL = 0x20;

// The prefix code of a match position's upper 6 bits (index 0..63): its bits, left-aligned in a
// byte, and their number.
extern const uint8_t LZHUF_POSITION_CODE[64];
extern const uint8_t LZHUF_POSITION_CODE_LENGTH[64];

// The adaptive Huffman tree that encoder and decoder update alike after every symbol. Nodes are
// kept in order of frequency; son[] of a leaf's node is LZHUF_TREE_SIZE + its symbol.
struct LzhufTree {
    uint16_t frequency[LZHUF_TREE_SIZE + 1];       // the last one a sentinel
    int parent[LZHUF_TREE_SIZE + LZHUF_SYMBOLS];   // of nodes, then of the symbols' leaves
    int son[LZHUF_TREE_SIZE];
};

void start_lzhuf_tree(LzhufTree& tree);
void update_lzhuf_tree(LzhufTree& tree, int symbol);

// The bytes of a payload: its u32 uncompressed size, then the stream. Nothing when the payload is
// too short for its size, when the stream ends before that many bytes are decoded, or when a match
// would run past them: a damaged or misread payload, never bytes guessed from zero bits.
std::optional<std::string> lzhuf_decode(std::string_view payload);
