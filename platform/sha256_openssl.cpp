// SHA-256 through OpenSSL's libcrypto, which picks the processor's SHA extensions when it has them.
#include "platform/sha256.h"

#include <openssl/evp.h>

bool sha256_digest(std::string_view bytes, unsigned char (&digest)[SHA256_DIGEST_BYTES])
{
    unsigned int length = 0;
    return EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) == 1 &&
           length == SHA256_DIGEST_BYTES;
}
