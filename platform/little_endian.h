// Numbers as the game's files and the DDS format store them: little-endian, whatever the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline uint16_t u16_le(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

inline uint32_t u32_le(std::string_view bytes, size_t at)
{
    return static_cast<uint32_t>(u16_le(bytes, at)) | static_cast<uint32_t>(u16_le(bytes, at + 2)) << 16;
}

inline void put_u32_le(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}
