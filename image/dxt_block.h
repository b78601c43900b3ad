// One 4 x 4 block of a compressed sheet: decoded to RGBA, and encoded from it (stb_dxt).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum class SheetEncoding { dxt1, dxt3, dxt5, uncompressed };

// 16 pixels, row by row, 4 bytes (R, G, B, A) each.
using BlockPixels = std::array<uint8_t, 64>;

// 8 bytes for DXT1, 16 for DXT3 and DXT5.
size_t block_size(SheetEncoding encoding);

BlockPixels decode_block(SheetEncoding encoding, const char* block);

// DXT1 keeps no alpha: its blocks are encoded opaque, in four colours.
void encode_block(SheetEncoding encoding, const BlockPixels& pixels, char* block);
