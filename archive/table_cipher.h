// The cipher over the file table of the game's release archives: a byte substitution and a
// keystream, keyed by the edition (archive/table_cipher.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TableKey {
    const char* edition;
    int iterations;         // swaps that shuffle the substitution table
    uint32_t table_seed;    // the generator's seed for the shuffle
    uint32_t stream_seed;   // the generator's seed at the start of a payload
};

constexpr TableKey WORLDWIDE_KEY = {"worldwide", 1024, 6011979, 24031979};
constexpr TableKey RUSSIAN_KEY = {"Russian", 2048, 20091958, 20031955};

// The substitution of a key: enciphering turns byte i into table[i] before the keystream.
std::array<uint8_t, 256> table_substitution(const TableKey& key);

// The generator both the shuffle and the keystream draw from.
class TableCipherRandom {
public:
    explicit TableCipherRandom(uint32_t seed) : seed_(seed) {}
    // A number below n; random(256) is the next keystream byte.
    uint32_t random(uint32_t n)
    {
        seed_ = seed_ * 0x08088405u + 1;
        return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
    }

private:
    uint32_t seed_;
};

// Deciphers a payload in place.
void decipher_table(std::string& payload, const TableKey& key);
