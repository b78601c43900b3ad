#include "platform/sha256.h"

std::string Sha256::finish_hex()
{
    unsigned char digest[SHA256_DIGEST_BYTES];
    if (!finish(digest)) return std::string();
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0F];
    }
    return hex;
}

std::string sha256_hex(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.finish_hex();
}

bool sha256_digest(std::string_view bytes, unsigned char (&digest)[SHA256_DIGEST_BYTES])
{
    Sha256 hash;
    return hash.add(bytes) && hash.finish(digest);
}

FileDigest digest_of(std::string_view bytes)
{
    return {bytes.size(), sha256_hex(bytes)};
}

bool sha256_of_file(const std::string& path, FileDigest& digest, FileError& error)
{
    Sha256 hash;
    uint64_t size = 0;
    bool hashed = true;
    const bool read = read_file_in_chunks(path, error, [&](std::string_view piece) {
        size += piece.size();
        return hashed = hash.add(piece);
    });
    if (!read) {
        if (!hashed) error = {FileFault::other, 0};
        return false;
    }
    std::string hex = hash.finish_hex();
    if (hex.empty()) {
        error = {FileFault::other, 0};
        return false;
    }
    digest = {size, std::move(hex)};
    return true;
}
