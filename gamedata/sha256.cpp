/*
 * Computes the SHA-256 digest of a byte string as lower-case hex. sha256_hex starts from the
 * standard's initial state and feeds every whole 64-byte block straight from the input to
 * compress_blocks. It then builds the padded tail, one or two blocks, in a local buffer and
 * compresses that too. compress_blocks picks once per process between the portable rounds and the
 * x86-64 SHA-extension rounds, which update the same eight-word state in the same layout.
 */
#include "gamedata/sha256.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define SIMMERLOK_SHA_EXTENSIONS 1
#endif

// SHA-256's 64 round constants, one added in each round; the SHA-extension path loads them four at
// a time.
static const uint32_t ROUND_CONSTANTS[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// bits must be 1 to 31, because a left shift by 32 is undefined; every call here passes 2 to 25.
static uint32_t rotate_right(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

static void compress_block(uint32_t state[8], const unsigned char* block)
{
    // The message schedule: words 0 to 15 are the block read big-endian, so the bytes 00 00 00 01
    // give the word 1.
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotate_right(w[i - 15], 7) ^ rotate_right(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotate_right(w[i - 2], 17) ^ rotate_right(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    // 64 rounds on working copies a to h; each round moves the eight values along by one and makes
    // the new a and e from t1 and t2.
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25)) + ((e & f) ^ (~e & g)) +
                      ROUND_CONSTANTS[i] + w[i];
        uint32_t t2 = (rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added to the state it started from, and that state carries from one
    // block to the next.
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

static void compress_blocks_portably(uint32_t state[8], const unsigned char* blocks, size_t count)
{
    for (size_t i = 0; i < count; ++i) compress_block(state, blocks + 64 * i);
}

#ifdef SIMMERLOK_SHA_EXTENSIONS
// The same rounds on the processor's SHA extensions, about ten times faster: an attachment of many
// megabytes is hashed on every Install. The state is kept as ABEF and CDGH, as the instructions want.
__attribute__((target("sha,sse4.1,ssse3"))) static void compress_blocks_with_sha_extensions(
    uint32_t state[8], const unsigned char* blocks, size_t count)
{
    // A mask that reverses the bytes of each 32-bit lane, so a 16-byte load yields four big-endian
    // message words.
    const __m128i BIG_ENDIAN_WORDS = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // These lane shuffles and the blend regroup state[0..7] into the ABEF and CDGH registers; the
    // stores after the loop undo the same regrouping.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (size_t block = 0; block < count; ++block) {
        const unsigned char* data = blocks + 64 * block;
        const __m128i abef_before = abef, cdgh_before = cdgh;
        __m128i words[4];  // the last four groups of four schedule words, group g at g % 4
        for (int g = 0; g < 16; ++g) {
            __m128i group;
            if (g < 4) {
                group = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)),
                                         BIG_ENDIAN_WORDS);
            } else {
                // For g of 4 or more, words[g % 4] still holds group g-4 and the next three slots
                // hold groups g-3 to g-1. msg1, the added words seven back (the alignr) and msg2
                // together give group g.
                __m128i partial = _mm_sha256msg1_epu32(words[g % 4], words[(g + 1) % 4]);
                partial = _mm_add_epi32(partial, _mm_alignr_epi8(words[(g + 3) % 4], words[(g + 2) % 4], 4));
                group = _mm_sha256msg2_epu32(partial, words[(g + 3) % 4]);
            }
            words[g % 4] = group;
            const __m128i sum =
                _mm_add_epi32(group, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ROUND_CONSTANTS[4 * g])));
            // Each sha256rnds2 does two rounds with the low two sums, and shuffle 0x0E moves the
            // upper two sums down for the next pair, so 16 groups make the 64 rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

#ifdef SIMMERLOK_SHA_EXTENSIONS
// SHA (leaf 7, EBX bit 29) with SSSE3 and SSE4.1 (leaf 1, ECX bits 9 and 19), asked of cpuid directly:
// not every compiler's __builtin_cpu_supports knows "sha".
static bool processor_has_sha_extensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 9)) || !(c & (1u << 19))) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
}
#endif

static void compress_blocks(uint32_t state[8], const unsigned char* blocks, size_t count)
{
#ifdef SIMMERLOK_SHA_EXTENSIONS
    // Static, so cpuid is asked only once, on the first call.
    static const bool has_sha_extensions = processor_has_sha_extensions();
    if (has_sha_extensions) return compress_blocks_with_sha_extensions(state, blocks, count);
#endif
    compress_blocks_portably(state, blocks, count);
}

std::string sha256_hex(std::string_view bytes)
{
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Whole blocks are hashed in place; only the last 0 to 63 bytes are copied.
    size_t whole_blocks = bytes.size() / 64;
    compress_blocks(state, data, whole_blocks);

    // The tail, a 1 bit, zeros, and the length in bits as a 64-bit big-endian number.
    unsigned char tail[128] = {};
    size_t rest = bytes.size() - 64 * whole_blocks;
    for (size_t i = 0; i < rest; ++i) tail[i] = data[64 * whole_blocks + i];
    tail[rest] = 0x80;
    // The 0x80 byte and the 8-byte length must fit after the rest. With a rest of 55 they end at
    // byte 63 of one block; with 56 a second block is needed. Example: 100 bytes give one whole
    // block, a rest of 36, a 64-byte tail and a bit length of 800 in tail[56..63].
    size_t tail_size = rest < 56 ? 64 : 128;
    uint64_t bit_length = uint64_t(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) tail[tail_size - 1 - i] = static_cast<unsigned char>(bit_length >> (8 * i));
    compress_blocks(state, tail, tail_size / 64);

    static const char* const HEX = "0123456789abcdef";
    std::string digest;
    // Each word gives eight hex digits, most significant first, so the digest is 64 characters.
    for (uint32_t word : state)
        for (int shift = 28; shift >= 0; shift -= 4) digest += HEX[(word >> shift) & 0xF];
    return digest;
}
