/*
 * Draws the cells of the sheet's first level into a black buffer of width × height, 4 bytes per
 * pixel. The icon is scaled down by its tighter side, and each pixel is taken from its nearest
 * source pixel. Colours are multiplied by their alpha, and the fourth byte stays 0.
 */
#include "image/icon_picture.h"

#include <algorithm>

std::vector<uint8_t> icon_picture(const SheetLayout& layout, std::string_view sheet, const IconCells& cells, uint32_t width,
                                  uint32_t height)
{
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 4, 0);
    const PixelRect rect = cells_on_levels(layout, cells).front();
    const std::vector<uint8_t> icon = read_pixels(layout, sheet, 0, rect);
    // Scaled by width / rect.width or height / rect.height, whichever is smaller, never up.
    const bool by_width = static_cast<uint64_t>(width) * rect.height <= static_cast<uint64_t>(height) * rect.width;
    const uint64_t scaled_to = by_width ? width : height, scaled_from = by_width ? rect.width : rect.height;
    const bool scaled = scaled_to < scaled_from;
    const uint32_t shown_width = scaled ? static_cast<uint32_t>(rect.width * scaled_to / scaled_from) : rect.width;
    const uint32_t shown_height = scaled ? static_cast<uint32_t>(rect.height * scaled_to / scaled_from) : rect.height;
    for (uint32_t y = 0; y < std::min(shown_height, height); ++y)
        for (uint32_t x = 0; x < std::min(shown_width, width); ++x) {
            // The source pixel is the one nearest from below: with 100 scaled to 64, x = 63 reads
            // column 63 × 100 / 64 = 98.
            const uint64_t from_x = scaled ? x * scaled_from / scaled_to : x, from_y = scaled ? y * scaled_from / scaled_to : y;
            const uint8_t* pixel = &icon[(from_y * rect.width + from_x) * 4];
            uint8_t* to = &picture[(static_cast<size_t>(y) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel)  // RGBA to BGR, over black
                to[2 - channel] = static_cast<uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
        }
    return picture;
}
