/*
 * Encodes RGBA pixels as PNG bytes in memory, with stb_image_write compiled into this file as
 * static functions. The write callback appends each piece of output it is given to one string.
 */
#include "image/png_image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

std::string png_bytes(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height)
{
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The stride of width × 4 means rows are packed with no padding, so rgba must hold width ×
    // height × 4 bytes.
    stbi_write_png_to_func(append, &png, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                           static_cast<int>(width * 4));
    return png;
}
