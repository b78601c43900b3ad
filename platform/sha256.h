// SHA-256 (FIPS 180-4) of a byte string, so that an item record can tell whether a file it wrote is
// still the one it wrote; the same digest `sha256sum` prints. The system's library computes it: CNG
// (bcrypt.dll) on Windows in sha256_cng.cpp, OpenSSL's libcrypto elsewhere in sha256_openssl.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t SHA256_DIGEST_BYTES = 32;

// The digest as 64 lower-case hexadecimal digits; empty only when the system's library fails.
std::string sha256_hex(std::string_view bytes);

// The digest's bytes, from the system's library; false when it fails.
bool sha256_digest(std::string_view bytes, unsigned char (&digest)[SHA256_DIGEST_BYTES]);
