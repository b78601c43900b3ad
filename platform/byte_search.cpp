#include "platform/byte_search.h"

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>

void for_each_byte(std::string_view bytes, char byte, const std::function<bool(size_t)>& found)
{
    const char* const data = bytes.data();
    const size_t size = bytes.size();
    size_t at = 0;
    // Byte by byte up to a 16-byte boundary, so that every block load is aligned and never reaches
    // past a page the range ends in; so too the tail after the last 64 bytes.
    for (; at < size && reinterpret_cast<uintptr_t>(data + at) % 16 != 0; ++at)
        if (data[at] == byte && !found(at)) return;
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; at + 64 <= size; at += 64) {
        // One bit for each byte of the 64 that matches, lowest first.
        const auto* blocks = reinterpret_cast<const __m128i*>(data + at);
        uint64_t matches = 0;
        for (int block = 0; block < 4; ++block) {
            const __m128i equal = _mm_cmpeq_epi8(_mm_load_si128(blocks + block), wanted);
            matches |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(equal))} << (16 * block);
        }
        for (; matches != 0; matches &= matches - 1)
            if (!found(at + static_cast<size_t>(__builtin_ctzll(matches)))) return;
    }
    for (; at < size; ++at)
        if (data[at] == byte && !found(at)) return;
}

#else

void for_each_byte(std::string_view bytes, char byte, const std::function<bool(size_t)>& found)
{
    for (size_t at = bytes.find(byte); at != std::string_view::npos; at = bytes.find(byte, at + 1))
        if (!found(at)) return;
}

#endif

size_t find_byte(std::string_view bytes, char byte)
{
    size_t first = std::string_view::npos;
    for_each_byte(bytes, byte, [&first](size_t at) {
        first = at;
        return false;
    });
    return first;
}
