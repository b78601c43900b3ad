// The icon sheet as a DDS file: its layout read from the header, and its pixels read and written a
// rectangle at a time. The sheet's bytes stay the caller's; nothing here reads a file.
#pragma once

#include "image/dxt_block.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SheetLevel {
    uint32_t width = 0, height = 0;
    uint64_t offset = 0;  // from the start of the file
    uint64_t size = 0;
};

struct SheetLayout {
    uint32_t width = 0, height = 0;  // of the first level
    SheetEncoding encoding = SheetEncoding::uncompressed;
    // Uncompressed: bytes a pixel (3 or 4), and where in them red, green, blue and alpha are (alpha
    // -1: none, every pixel opaque).
    uint32_t bytes_per_pixel = 0;
    std::array<int, 4> channel_byte = {-1, -1, -1, -1};
    std::vector<SheetLevel> levels;

    bool compressed() const { return encoding != SheetEncoding::uncompressed; }
};

// A rectangle of pixels of one level.
struct PixelRect {
    uint32_t x = 0, y = 0, width = 0, height = 0;

    uint32_t right() const { return x + width; }
    uint32_t bottom() const { return y + height; }
    bool contains(uint32_t px, uint32_t py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

// "DDS " and the header; the first level follows.
constexpr size_t SHEET_HEADER_SIZE = 128;

// What is said of a file read_sheet_layout refuses.
constexpr const char* NOT_A_READABLE_SHEET = "not a sheet we can read";

// The layout of a DDS file in one of the encodings the game draws (DXT1, DXT3, DXT5, uncompressed
// 24- or 32-bit with whole-byte channels), every level lying within the file; nothing for any other
// file, whatever its bytes.
std::optional<SheetLayout> read_sheet_layout(std::string_view dds);

// The same from the file's first SHEET_HEADER_SIZE bytes (or more) and its size, for a sheet not yet
// in memory.
std::optional<SheetLayout> read_sheet_layout(std::string_view header, uint64_t file_size);

// Whether rect lies wholly on the level.
bool rect_on_level(const SheetLayout& layout, size_t level, const PixelRect& rect);

// The pixels of rect (on the level) as RGBA, 4 bytes each, row by row.
std::vector<uint8_t> read_pixels(const SheetLayout& layout, std::string_view dds, size_t level, const PixelRect& rect);

// Writes rgba (as read_pixels gives it) into rect of the level. Compressed: a block wholly inside
// rect is encoded from rgba, or, given same_blocks (a sheet of this layout's encoding and size),
// becomes that sheet's block at the same place; a block the rect's edge cuts is decoded, given the
// pixels inside rect and encoded again. Nothing outside the blocks the rect touches changes.
void write_pixels(const SheetLayout& layout, std::string& dds, size_t level, const PixelRect& rect,
                  const std::vector<uint8_t>& rgba, const std::string_view* same_blocks = nullptr);

// The units that hold rect's pixels (4 x 4 blocks when compressed, else pixels), row by row: where
// each starts in the file, and its column and row counted in units.
struct SheetUnit {
    uint64_t offset = 0;
    uint32_t x = 0, y = 0;
};
std::vector<SheetUnit> units_of_rect(const SheetLayout& layout, size_t level, const PixelRect& rect);

// Bytes of one unit of a run: a block, or a pixel.
size_t unit_size(const SheetLayout& layout);
