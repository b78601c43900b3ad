/*
 * Computes a one-shot SHA-256 of a whole string through CNG, opening a provider and a hash on each
 * call and closing both before returning. It gives an empty string on any failure, and otherwise
 * 64 lower-case hexadecimal digits.
 */
#include "platform/sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <climits>

static std::string hex_of(const unsigned char* digest, size_t size)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 15];
    }
    return hex;
}

std::string sha256_hex(const std::string& bytes)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return std::string();
    unsigned char digest[32];
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The whole input goes to one BCryptHashData call, which takes a ULONG length, so a longer
    // input is refused. The chain stops at the first failure.
    bool done = bytes.size() <= ULONG_MAX &&
                BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)) &&
                BCRYPT_SUCCESS(BCryptHashData(hash, (PUCHAR)bytes.data(), static_cast<ULONG>(bytes.size()), 0)) &&
                BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
    // The hash handle exists only if BCryptCreateHash was reached and succeeded.
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return done ? hex_of(digest, sizeof digest) : std::string();
}
