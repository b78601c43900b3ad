// SHA-256 (FIPS 180-4), so that an item record can tell whether a file it wrote is still the one it
// wrote; the same digest `sha256sum` prints. The system's library computes it: CNG (bcrypt.dll) on
// Windows in sha256_cng.cpp, OpenSSL's libcrypto elsewhere in sha256_openssl.cpp.
#pragma once

#include "platform/os.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr size_t SHA256_DIGEST_BYTES = 32;

// The digest of bytes that come in pieces (a file as it is read, an attachment as it is
// unscrambled), so that they need not be in memory at once.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Adds the next piece; false when the library fails (finish then fails too).
    bool add(std::string_view bytes);
    // The digest of every piece added; false when the library failed. Call it once.
    bool finish(unsigned char (&digest)[SHA256_DIGEST_BYTES]);
    // The same as 64 lower-case hexadecimal digits; empty when the library failed.
    std::string finish_hex();

private:
    struct State;  // the library's handles, in the file of each library
    std::unique_ptr<State> state_;
};

// The digest as 64 lower-case hexadecimal digits; empty only when the system's library fails.
std::string sha256_hex(std::string_view bytes);

// A file's size and digest, read a piece at a time so that memory does not grow with the file.
struct FileDigest {
    uint64_t size = 0;
    std::string sha256;  // as sha256_hex gives it
};

// The pieces of source, each hashed on its way to the writer: the one pass that writes an
// attachment also gives its digest. Once source has given its last piece, digest holds their size
// and digest; it is left as it was when the source fails (it says why in error) or the library
// does (FileFault::other).
ByteSource digesting_source(ByteSource source, std::shared_ptr<FileDigest> digest);

// As digesting_source, for a source that gives the same bytes each time it runs and may run on two
// threads at once (bytes in memory that nothing changes meanwhile, unscrambled as they go): a second
// run is hashed on a thread of its own while the first goes to the writer, so that the two take as
// long as the slower of them instead of their sum. A thread costs more than it saves on a few
// megabytes (under Wine about 2 ms to start).
ByteSource digesting_source_beside(ByteSource source, std::shared_ptr<FileDigest> digest);

// The size and digest of the bytes source produces, hashed piece by piece. False as digesting_source
// fails.
bool digest_of_pieces(const ByteSource& source, FileDigest& digest, FileError& error);

// The size and digest of bytes in memory; an empty digest only when the library fails.
FileDigest digest_of(std::string_view bytes);

// Of the file at path, read a piece at a time (read_file_in_chunks); false as digest_of_pieces.
bool sha256_of_file(const std::string& path, FileDigest& digest, FileError& error);
