// SHA-256 through CNG (bcrypt.dll), a system DLL on every Windows the programs run on, so the
// executables stay self-contained. BCryptHash and the algorithm pseudo-handles need Windows 10; the
// provider, hash object and BCryptHashData calls below work from Windows Vista on.
#include "platform/sha256.h"

#include <windows.h>

#include <bcrypt.h>

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;
    State()
    {
        failed = !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
                 !BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    }
    ~State()
    {
        if (hash != nullptr) BCryptDestroyHash(hash);
        if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Sha256::Sha256() : state_(new State) {}

Sha256::~Sha256() = default;

bool Sha256::add(std::string_view bytes)
{
    // BCryptHashData takes at most a ULONG of bytes a call.
    constexpr size_t CHUNK = 1u << 30;
    for (size_t at = 0; !state_->failed && at < bytes.size(); at += CHUNK) {
        const size_t length = bytes.size() - at < CHUNK ? bytes.size() - at : CHUNK;
        state_->failed = !BCRYPT_SUCCESS(BCryptHashData(
            state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)), static_cast<ULONG>(length), 0));
    }
    return !state_->failed;
}

bool Sha256::finish(unsigned char (&digest)[SHA256_DIGEST_BYTES])
{
    return !state_->failed && BCRYPT_SUCCESS(BCryptFinishHash(state_->hash, digest, SHA256_DIGEST_BYTES, 0));
}
