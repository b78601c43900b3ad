// LZO1X, the compression of files inside the game's archives (archive/lzo1x.cpp tells the layout).
#pragma once

#include <cstddef>
#include <string_view>

// Decodes a raw LZO1X stream (no header) into exactly out_size bytes at out. False, whatever out
// then holds, when the stream does not decode to exactly that many bytes, refers before the start,
// runs past its end, or has bytes left after its end marker.
bool lzo1x_decode(std::string_view stream, char* out, size_t out_size);
