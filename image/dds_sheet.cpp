// The header as the DDS documentation lays it out: "DDS ", then 124 bytes of numbers, the pixel
// format at byte 76 of the file; the first level at byte 128, each next level half the size of the
// one before (at least one pixel), compressed levels in whole 4 x 4 blocks.
#include "image/dds_sheet.h"

#include "platform/little_endian.h"

#include <algorithm>
#include <cstring>

// Bits of the pixel format's flags word at byte 80: a four-character encoding, uncompressed RGB,
// and alpha present.
constexpr uint32_t PIXEL_FORMAT_FOURCC = 0x4, PIXEL_FORMAT_RGB = 0x40, PIXEL_FORMAT_ALPHA = 0x1;
constexpr uint32_t LARGEST_SIDE = 32768;  // larger than any sheet a renderer of the game's age loads

// Accepts only 24- or 32-bit pixels where each colour mask (red, green, blue, then alpha, read at
// bytes 92 on) is one whole byte of its own: mask 0x00FF0000 gives byte 2, while a 5-6-5 mask such
// as 0xF800 fails. An alpha channel that is not flagged or has a zero mask keeps its negative
// channel_byte, which read_pixels turns into 255.
static bool read_channels(std::string_view dds, uint32_t format_flags, SheetLayout& layout)
{
    const uint32_t bit_count = u32_le(dds, 88);
    if (bit_count != 24 && bit_count != 32) return false;
    layout.bytes_per_pixel = bit_count / 8;
    const bool has_alpha = format_flags & PIXEL_FORMAT_ALPHA;
    for (int channel = 0; channel < 4; ++channel) {
        const uint32_t mask = u32_le(dds, 92 + 4 * channel);
        if (channel == 3 && (!has_alpha || mask == 0)) break;
        for (uint32_t byte = 0; byte < layout.bytes_per_pixel; ++byte)
            if (mask == 0xFFu << (8 * byte)) layout.channel_byte[channel] = static_cast<int>(byte);
        if (layout.channel_byte[channel] < 0) return false;  // not a whole byte of its own
        // Two channels on the same byte would make writing one overwrite the other, so the layout
        // is refused.
        for (int before = 0; before < channel; ++before)
            if (layout.channel_byte[before] == layout.channel_byte[channel]) return false;
    }
    return true;
}

static uint64_t blocks_across(uint32_t side)
{
    // Rounds up to whole 4 x 4 blocks: a side of 5 needs 2 blocks.
    return (static_cast<uint64_t>(side) + 3) / 4;
}

std::optional<SheetLayout> read_sheet_layout(std::string_view dds)
{
    // For a file held whole in memory; the other overload takes the real size when only a prefix
    // is held.
    return read_sheet_layout(dds, dds.size());
}

std::optional<SheetLayout> read_sheet_layout(std::string_view dds, uint64_t file_size)
{
    // 124 is the header's own size field and 32 the pixel format's size field; any other value is
    // not a sheet this code reads.
    if (dds.size() < SHEET_HEADER_SIZE || dds.substr(0, 4) != "DDS " || u32_le(dds, 4) != 124 || u32_le(dds, 76) != 32)
        return std::nullopt;
    SheetLayout layout;
    layout.height = u32_le(dds, 12);
    layout.width = u32_le(dds, 16);
    if (layout.width == 0 || layout.height == 0 || layout.width > LARGEST_SIDE || layout.height > LARGEST_SIDE)
        return std::nullopt;
    const uint32_t format_flags = u32_le(dds, 80);
    if (format_flags & PIXEL_FORMAT_FOURCC) {
        const std::string_view four_cc = dds.substr(84, 4);
        if (four_cc == "DXT1") layout.encoding = SheetEncoding::dxt1;
        else if (four_cc == "DXT3") layout.encoding = SheetEncoding::dxt3;
        else if (four_cc == "DXT5") layout.encoding = SheetEncoding::dxt5;
        else return std::nullopt;  // DX10 and every other encoding
    } else if (!(format_flags & PIXEL_FORMAT_RGB) || !read_channels(dds, format_flags, layout)) {
        return std::nullopt;
    }

    // A level count of 0 is taken as 1.
    const uint32_t level_count = std::max<uint32_t>(1, u32_le(dds, 28));
    uint32_t most_levels = 1;
    while ((std::max(layout.width, layout.height) >> most_levels) > 0) ++most_levels;
    if (level_count > most_levels) return std::nullopt;
    uint64_t offset = SHEET_HEADER_SIZE;
    for (uint32_t level = 0; level < level_count; ++level) {
        SheetLevel next;
        // Each side halves but stays at least 1: 256 x 64 at level 7 is 2 x 1.
        next.width = std::max<uint32_t>(1, layout.width >> level);
        next.height = std::max<uint32_t>(1, layout.height >> level);
        next.offset = offset;
        // A compressed 6 x 6 level takes 2 x 2 blocks; an uncompressed one takes width x height x
        // bytes_per_pixel.
        next.size = layout.compressed() ? blocks_across(next.width) * blocks_across(next.height) * block_size(layout.encoding)
                                        : static_cast<uint64_t>(next.width) * next.height * layout.bytes_per_pixel;
        offset += next.size;
        // Every level must end within the file, so later reads at level offsets stay inside it.
        if (offset > file_size) return std::nullopt;
        layout.levels.push_back(next);
    }
    return layout;
}

// Written with subtraction rather than x + width so large rect values cannot wrap; level must be
// below layout.levels.size().
bool rect_on_level(const SheetLayout& layout, size_t level, const PixelRect& rect)
{
    const SheetLevel& on = layout.levels[level];
    return rect.width > 0 && rect.height > 0 && rect.x < on.width && rect.y < on.height &&
           rect.width <= on.width - rect.x && rect.height <= on.height - rect.y;
}

// One unit is a whole block when compressed, otherwise one pixel.
size_t unit_size(const SheetLayout& layout)
{
    return layout.compressed() ? block_size(layout.encoding) : layout.bytes_per_pixel;
}

// The blocks a rect touches, in blocks.
struct BlockSpan {
    uint32_t first_x, last_x, first_y, last_y;
};

static BlockSpan blocks_of(const PixelRect& rect)
{
    // A rect from x 5 with right edge 11 touches blocks 1 and 2; the rect must not be empty, or
    // right() - 1 goes below x.
    return {rect.x / 4, (rect.right() - 1) / 4, rect.y / 4, (rect.bottom() - 1) / 4};
}

static uint64_t block_offset(const SheetLayout& layout, size_t level, uint32_t block_x, uint32_t block_y)
{
    const SheetLevel& on = layout.levels[level];
    return on.offset + (block_y * blocks_across(on.width) + block_x) * block_size(layout.encoding);
}

static uint64_t pixel_offset(const SheetLayout& layout, size_t level, uint32_t x, uint32_t y)
{
    const SheetLevel& on = layout.levels[level];
    return on.offset + (static_cast<uint64_t>(y) * on.width + x) * layout.bytes_per_pixel;
}

// Row by row, each unit's byte offset with its block or pixel coordinates; for a compressed sheet
// edge blocks are included whole.
std::vector<SheetUnit> units_of_rect(const SheetLayout& layout, size_t level, const PixelRect& rect)
{
    std::vector<SheetUnit> units;
    if (layout.compressed()) {
        const BlockSpan blocks = blocks_of(rect);
        for (uint32_t y = blocks.first_y; y <= blocks.last_y; ++y)
            for (uint32_t x = blocks.first_x; x <= blocks.last_x; ++x) units.push_back({block_offset(layout, level, x, y), x, y});
    } else {
        for (uint32_t y = rect.y; y < rect.bottom(); ++y)
            for (uint32_t x = rect.x; x < rect.right(); ++x) units.push_back({pixel_offset(layout, level, x, y), x, y});
    }
    return units;
}

// Calls visit(pixel of the block, pixel of rect) for each pixel of the block at block_x, block_y
// that lies inside rect.
template <typename Visit>
static void for_pixels_in_block(const PixelRect& rect, uint32_t block_x, uint32_t block_y, Visit visit)
{
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column) {
            const uint32_t x = block_x * 4 + column, y = block_y * 4 + row;
            // Passes the pixel's index among the block's 16 and its row-major index in the rect.
            if (rect.contains(x, y)) visit(row * 4 + column, (y - rect.y) * rect.width + (x - rect.x));
        }
}

// Returns 4 bytes (red, green, blue, alpha) per rect pixel, row-major; the rect must lie on the
// level and dds must hold that level.
std::vector<uint8_t> read_pixels(const SheetLayout& layout, std::string_view dds, size_t level, const PixelRect& rect)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(rect.width) * rect.height * 4);
    if (layout.compressed()) {
        const BlockSpan blocks = blocks_of(rect);
        for (uint32_t block_y = blocks.first_y; block_y <= blocks.last_y; ++block_y)
            for (uint32_t block_x = blocks.first_x; block_x <= blocks.last_x; ++block_x) {
                const BlockPixels pixels =
                    decode_block(layout.encoding, dds.data() + block_offset(layout, level, block_x, block_y));
                // Pixels of edge blocks that fall outside the rect are decoded but dropped.
                for_pixels_in_block(rect, block_x, block_y, [&](size_t from, size_t to) {
                    std::memcpy(&rgba[to * 4], &pixels[from * 4], 4);
                });
            }
        return rgba;
    }
    uint8_t* to = rgba.data();
    for (uint32_t y = rect.y; y < rect.bottom(); ++y) {
        const char* from = dds.data() + pixel_offset(layout, level, rect.x, y);
        for (uint32_t x = 0; x < rect.width; ++x, from += layout.bytes_per_pixel, to += 4)
            for (int channel = 0; channel < 4; ++channel)
                to[channel] = layout.channel_byte[channel] < 0 ? 255 : static_cast<uint8_t>(from[layout.channel_byte[channel]]);
    }
    return rgba;
}

// Uncompressed, each pixel's present channels are overwritten and a missing alpha is dropped.
// Compressed, a block wholly inside the rect is copied from same_blocks at the same offset when
// given, or else encoded from rgba alone. A partly covered block is decoded, its covered pixels
// replaced, and re-encoded, so its uncovered pixels also pass through encoding.
void write_pixels(const SheetLayout& layout, std::string& dds, size_t level, const PixelRect& rect,
                  const std::vector<uint8_t>& rgba, const std::string_view* same_blocks)
{
    if (!layout.compressed()) {
        const uint8_t* from = rgba.data();
        for (uint32_t y = rect.y; y < rect.bottom(); ++y) {
            char* to = dds.data() + pixel_offset(layout, level, rect.x, y);
            for (uint32_t x = 0; x < rect.width; ++x, to += layout.bytes_per_pixel, from += 4)
                for (int channel = 0; channel < 4; ++channel)
                    if (layout.channel_byte[channel] >= 0) to[layout.channel_byte[channel]] = static_cast<char>(from[channel]);
        }
        return;
    }
    const size_t size = block_size(layout.encoding);
    const BlockSpan blocks = blocks_of(rect);
    for (uint32_t block_y = blocks.first_y; block_y <= blocks.last_y; ++block_y)
        for (uint32_t block_x = blocks.first_x; block_x <= blocks.last_x; ++block_x) {
            const uint64_t offset = block_offset(layout, level, block_x, block_y);
            // Both corner pixels inside the rect means all 16 are, since the rect is a rectangle.
            const bool inside = rect.contains(block_x * 4, block_y * 4) && rect.contains(block_x * 4 + 3, block_y * 4 + 3);
            if (inside && same_blocks) {
                std::memcpy(dds.data() + offset, same_blocks->data() + offset, size);
                continue;
            }
            // An inside block takes all its pixels from rgba, so decoding the old block would be
            // wasted.
            BlockPixels pixels = inside ? BlockPixels() : decode_block(layout.encoding, dds.data() + offset);
            for_pixels_in_block(rect, block_x, block_y,
                                [&](size_t to, size_t from) { std::memcpy(&pixels[to * 4], &rgba[from * 4], 4); });
            encode_block(layout.encoding, pixels, dds.data() + offset);
        }
}
