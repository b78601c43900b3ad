// Pixels written out as a PNG file's bytes (stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgba: width x height pixels, row by row, 4 bytes (R, G, B, A) each.
std::string png_bytes(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height);
