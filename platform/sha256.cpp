#include "platform/sha256.h"

std::string sha256_hex(std::string_view bytes)
{
    unsigned char digest[SHA256_DIGEST_BYTES];
    if (!sha256_digest(bytes, digest)) return std::string();
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0F];
    }
    return hex;
}
