// The release archives encipher their table's compressed payload (never the file data). A linear
// congruential generator (seed = seed * 0x08088405 + 1, random(n) = seed * n >> 32) shuffles the
// identity table by `iterations` swaps of two distinct random places, then gives the keystream:
// enciphered byte = substitution[plain] XOR random(256). The edition's key is not stored in the
// archive; the reader tries each key until the table parses.
#include "archive/table_cipher.h"

std::array<uint8_t, 256> table_substitution(const TableKey& key)
{
    std::array<uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    TableCipherRandom generator(key.table_seed);
    for (int swap = 0; swap < key.iterations; ++swap) {
        const uint32_t j = generator.random(256);
        uint32_t k = generator.random(256);
        while (k == j) k = generator.random(256);
        std::swap(table[j], table[k]);
    }
    return table;
}

void decipher_table(std::string& payload, const TableKey& key)
{
    const std::array<uint8_t, 256> substitution = table_substitution(key);
    std::array<uint8_t, 256> inverse;
    for (int i = 0; i < 256; ++i) inverse[substitution[i]] = static_cast<uint8_t>(i);
    TableCipherRandom keystream(key.stream_seed);
    for (char& byte : payload)
        byte = static_cast<char>(inverse[static_cast<uint8_t>(byte) ^ keystream.random(256)]);
}
