/*
 * Turns the incremental Sha256 into hexadecimal text, and wraps a ByteSource so that each piece it
 * gives is counted and hashed on its way to a writer. digesting_source does that work.
 * digest_of_pieces runs it with a writer that keeps nothing, and digest_of and sha256_of_file go
 * through digest_of_pieces. digesting_source_beside runs the source twice at once: one run on its
 * own thread through digest_of_pieces, the other to the writer. When no thread can be started it
 * falls back to the single pass of digesting_source.
 */
#include "platform/sha256.h"

#include <system_error>
#include <thread>
#include <utility>

std::string Sha256::finish_hex()
{
    unsigned char digest[SHA256_DIGEST_BYTES];
    if (!finish(digest)) return std::string();
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first, so 0xA5 gives "a5" and 32 bytes give 64
    // characters.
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

ByteSource digesting_source(ByteSource source, std::shared_ptr<FileDigest> digest)
{
    return [source = std::move(source), digest = std::move(digest)](const ByteSink& write, FileError& error) {
        Sha256 hash;
        uint64_t size = 0;
        bool hashed = true;
        // The sink stops the source at the first piece that the library fails on or the writer
        // refuses. hashed records which of the two it was.
        const bool produced = source(
            [&](std::string_view piece) {
                size += piece.size();
                return (hashed = hash.add(piece)) && write(piece);
            },
            error);
        std::string hex = produced ? hash.finish_hex() : std::string();
        // A library failure replaces whatever error the source reported, even when the source
        // itself went on to succeed.
        if (!hashed || (produced && hex.empty())) error = {FileFault::other, 0};
        // On any failure *digest keeps its old value.
        if (hex.empty()) return false;
        *digest = {size, std::move(hex)};
        return true;
    };
}

ByteSource digesting_source_beside(ByteSource source, std::shared_ptr<FileDigest> digest)
{
    return [source = std::move(source), digest = std::move(digest)](const ByteSink& write, FileError& error) {
        FileDigest hashed;
        FileError hash_error;
        bool hash_taken = false;
        std::thread hashing;
        try {
            // The thread's lambda holds references to this frame's locals, so every path that
            // leaves after this point must join it first.
            hashing = std::thread([&] { hash_taken = digest_of_pieces(source, hashed, hash_error); });
        } catch (const std::system_error&) {
            return digesting_source(source, digest)(write, error);  // no thread to be had: one pass
        }
        bool written = false;
        try {
            written = source(write, error);
        } catch (...) {
            hashing.join();  // it uses what unwinding would take away
            throw;
        }
        // When both runs fail, error keeps the writer's failure and hash_error is dropped.
        hashing.join();
        if (!written) return false;
        if (!hash_taken) {
            error = hash_error;
            return false;
        }
        *digest = std::move(hashed);
        return true;
    };
}

bool digest_of_pieces(const ByteSource& source, FileDigest& digest, FileError& error)
{
    auto taken = std::make_shared<FileDigest>();
    // The sink accepts every piece, so only the source or the library can fail here. digest is
    // assigned only on success.
    if (!digesting_source(source, taken)(ByteSink([](std::string_view) { return true; }), error)) return false;
    digest = std::move(*taken);
    return true;
}

FileDigest digest_of(std::string_view bytes)
{
    FileDigest digest;
    FileError ignored;
    // The error is dropped. A failure leaves the default digest: size 0 and an empty sha256.
    digest_of_pieces(bytes_source(bytes), digest, ignored);
    return digest;
}

bool sha256_of_file(const std::string& path, FileDigest& digest, FileError& error)
{
    return digest_of_pieces(
        [&path](const ByteSink& write, FileError& failure) { return read_file_in_chunks(path, failure, write); }, digest,
        error);
}
