// SHA-256 through OpenSSL's libcrypto, which picks the processor's SHA extensions when it has them.
#include "platform/sha256.h"

#include <openssl/evp.h>

struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // failed is set when no context could be allocated or initialisation failed. add and finish
    // then refuse without calling the library.
    bool failed = context == nullptr || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1;
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(new State) {}

Sha256::~Sha256() = default;

bool Sha256::add(std::string_view bytes)
{
    if (!state_->failed && EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) != 1) state_->failed = true;
    return !state_->failed;
}

bool Sha256::finish(unsigned char (&digest)[SHA256_DIGEST_BYTES])
{
    unsigned int length = 0;
    // A final call that writes any length other than 32 bytes also counts as a failure.
    return !state_->failed && EVP_DigestFinal_ex(state_->context, digest, &length) == 1 &&
           length == SHA256_DIGEST_BYTES;
}
