// SHA-256 through CNG (bcrypt.dll), a system DLL on every Windows the programs run on, so the
// executables stay self-contained. BCryptHash and the algorithm pseudo-handles need Windows 10; the
// provider, hash object and BCryptHashData calls below work from Windows Vista on.
#include "platform/sha256.h"

#include <windows.h>

#include <bcrypt.h>

bool sha256_digest(std::string_view bytes, unsigned char (&digest)[SHA256_DIGEST_BYTES])
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool done = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes at most a ULONG of bytes a call.
    constexpr size_t CHUNK = 1u << 30;
    for (size_t at = 0; done && at < bytes.size(); at += CHUNK) {
        const size_t length = bytes.size() - at < CHUNK ? bytes.size() - at : CHUNK;
        done = BCRYPT_SUCCESS(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)),
                                             static_cast<ULONG>(length), 0));
    }
    done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, SHA256_DIGEST_BYTES, 0));
    if (hash != nullptr) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return done;
}
