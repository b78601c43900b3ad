/*
 * Converts one 4 x 4 block of a compressed sheet between its DXT bytes and 64 bytes of RGBA, with
 * stb_dxt compiled into this file as static functions. decode_block reads the colour part, which
 * is the whole block for DXT1 and the last 8 bytes for DXT3 and DXT5. For DXT3 and DXT5 it then
 * overwrites the alpha from the first 8 bytes. encode_block does the reverse: stb_dxt writes the
 * colours, and for DXT3 this file packs the 4-bit alphas itself. Every multi-byte field is
 * little-endian.
 */
#include "image/dxt_block.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
#pragma GCC diagnostic pop

// Bytes are joined low byte first, so 0x34, 0x12 gives 0x1234; count is at most 8. Each byte goes
// through uint8_t so that a negative char cannot sign-extend into the higher bits.
static uint64_t u64_le(const char* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return value;
}

size_t block_size(SheetEncoding encoding)
{
    return encoding == SheetEncoding::dxt1 ? 8 : 16;
}

static std::array<uint8_t, 4> colour_565(uint16_t colour)
{
    // Each 5- or 6-bit field is widened to 8 bits by repeating its top bits, so 31 becomes 248 | 7
    // = 255 and 0 stays 0. Both ends of the range are therefore exact.
    const uint8_t red = colour >> 11 & 31, green = colour >> 5 & 63, blue = colour & 31;
    return {static_cast<uint8_t>(red << 3 | red >> 2), static_cast<uint8_t>(green << 2 | green >> 4),
            static_cast<uint8_t>(blue << 3 | blue >> 2), 255};
}

// The colour part: two 5:6:5 colours, then a 2-bit index a pixel. DXT1 with c0 <= c1 has three
// colours and transparent black; every other block four colours.
static void decode_colours(const char* part, bool dxt1, BlockPixels& pixels)
{
    const uint16_t c0 = static_cast<uint16_t>(u64_le(part, 2)), c1 = static_cast<uint16_t>(u64_le(part + 2, 2));
    std::array<std::array<uint8_t, 4>, 4> palette = {colour_565(c0), colour_565(c1)};
    for (int channel = 0; channel < 3; ++channel) {
        const int a = palette[0][channel], b = palette[1][channel];
        if (dxt1 && c0 <= c1) {
            palette[2][channel] = static_cast<uint8_t>((a + b) / 2);
            palette[3][channel] = 0;
        } else {
            // With a = 255 and b = 0 the two in-between colours are 510 / 3 = 170 and 255 / 3 =
            // 85.
            palette[2][channel] = static_cast<uint8_t>((2 * a + b) / 3);
            palette[3][channel] = static_cast<uint8_t>((a + 2 * b) / 3);
        }
    }
    palette[2][3] = 255;
    palette[3][3] = dxt1 && c0 <= c1 ? 0 : 255;
    // Pixel i takes bits 2i and 2i + 1, so pixel 0 (top left) is in the lowest bits and the pixels
    // follow row by row.
    const uint32_t indices = static_cast<uint32_t>(u64_le(part + 4, 4));
    for (int pixel = 0; pixel < 16; ++pixel)
        std::memcpy(&pixels[pixel * 4], palette[indices >> (2 * pixel) & 3].data(), 4);
}

static void decode_dxt5_alpha(const char* part, BlockPixels& pixels)
{
    const int a0 = static_cast<uint8_t>(part[0]), a1 = static_cast<uint8_t>(part[1]);
    std::array<uint8_t, 8> values = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    for (int i = 2; i < 8; ++i) {
        // When a0 > a1 there are six interpolated steps out of seven; for example a0 = 255, a1 = 0
        // gives 1530 / 7 = 218 at i = 2. Otherwise there are four steps out of five, plus a fixed
        // 0 and 255.
        if (a0 > a1) values[i] = static_cast<uint8_t>(((8 - i) * a0 + (i - 1) * a1) / 7);
        else values[i] = i < 6 ? static_cast<uint8_t>(((6 - i) * a0 + (i - 1) * a1) / 5) : (i == 6 ? 0 : 255);
    }
    // There are 48 bits of 3-bit indices, one per pixel, starting with pixel 0 in the lowest bits.
    const uint64_t indices = u64_le(part + 2, 6);
    for (int pixel = 0; pixel < 16; ++pixel) pixels[pixel * 4 + 3] = values[indices >> (3 * pixel) & 7];
}

BlockPixels decode_block(SheetEncoding encoding, const char* block)
{
    BlockPixels pixels;
    if (encoding == SheetEncoding::dxt1) {
        decode_colours(block, true, pixels);
        return pixels;
    }
    // Passing false always selects four colours here, with alpha 255, and that alpha is replaced
    // just below.
    decode_colours(block + 8, false, pixels);
    if (encoding == SheetEncoding::dxt5) {
        decode_dxt5_alpha(block, pixels);
    } else {
        const uint64_t alphas = u64_le(block, 8);
        // Multiplying by 17 spreads 0..15 over 0..255 exactly, so 15 becomes 255 and 8 becomes
        // 136.
        for (int pixel = 0; pixel < 16; ++pixel) pixels[pixel * 4 + 3] = static_cast<uint8_t>((alphas >> (4 * pixel) & 15) * 17);
    }
    return pixels;
}

void encode_block(SheetEncoding encoding, const BlockPixels& pixels, char* block)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(block);
    switch (encoding) {
    case SheetEncoding::dxt1:
        // The third argument of stb_compress_dxt_block asks for an alpha block. With 0 it writes
        // only the 8-byte colour block, so any alpha in pixels is dropped.
        stb_compress_dxt_block(out, pixels.data(), 0, STB_DXT_HIGHQUAL);
        return;
    case SheetEncoding::dxt5:
        stb_compress_dxt_block(out, pixels.data(), 1, STB_DXT_HIGHQUAL);
        return;
    case SheetEncoding::dxt3: {
        uint64_t alphas = 0;
        for (int pixel = 0; pixel < 16; ++pixel)
            alphas |= static_cast<uint64_t>((pixels[pixel * 4 + 3] * 15 + 127) / 255) << (4 * pixel);
        for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(alphas >> (8 * i));
        stb_compress_dxt_block(out + 8, pixels.data(), 0, STB_DXT_HIGHQUAL);
        return;
    }
    // An uncompressed sheet has no blocks, so block is left untouched.
    case SheetEncoding::uncompressed:
        return;
    }
}
