// SHA-256 (FIPS 180-4) of a byte string, so that an item record can tell whether a file it wrote is
// still the one it wrote; the same digest `sha256sum` prints.
#pragma once

#include <string>
#include <string_view>

// The digest as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
