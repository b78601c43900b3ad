// LZO1X streams, as lzo1x_1 and lzo1x_999 write them. A stream is a row of instructions; each copies
// a match (bytes already written, at a distance back) and then 0..3 literal bytes whose number is
// the instruction's last two bits (S, "state"). An instruction byte:
//
//   0000LLLL   after a match that copied no literals (or at the start): a run of literals,
//              3 + L bytes, or with L = 0: 18 + the length's extension (below)
//   0000DDSS   after 1..3 literals: a 2-byte match, distance 1 + D + 4 * next byte
//              after a run of 4 or more: a 3-byte match, distance 2049 + D + 4 * next byte
//   0001HLLL   a match of 2 + L bytes (L = 0: 9 + extension), distance 16384 + H * 16384 + D, where
//              D:S is the next u16 (D its upper 14 bits); D = 0 with H = 0 ends the stream
//   001LLLLL   a match of 2 + L bytes (L = 0: 33 + extension), distance 1 + D, D:S as above
//   01LDDDSS   a match of 3 + L bytes, distance 1 + D + 8 * next byte
//   1LLDDDSS   a match of 5 + L bytes, distance 1 + D + 8 * next byte
//
// A length's extension is 255 for every zero byte, then the first non-zero byte's value. The first
// byte of a stream may be 18..255 instead: a run of byte - 17 literals.
#include "archive/lzo1x.h"

#include <cstdint>
#include <cstring>

namespace {

class Lzo1xDecoder {
public:
    Lzo1xDecoder(std::string_view stream, char* out, size_t out_size)
        : in_(reinterpret_cast<const uint8_t*>(stream.data())), in_size_(stream.size()), out_(out), out_size_(out_size)
    {
    }

    bool decode()
    {
        int state = 0;  // literals the last instruction copied: 0, 1..3, or 4 for a run of 4 or more
        uint8_t first;
        if (!next(first)) return false;
        if (first >= 18) {
            const size_t count = first - 17u;
            if (!copy_literals(count)) return false;
            state = count < 4 ? static_cast<int>(count) : 4;
        } else {
            --in_position_;
        }
        while (true) {
            uint8_t op;
            if (!next(op)) return false;
            size_t length = 0;
            size_t distance = 0;
            int literals = 0;
            if (op < 16) {
                if (state == 0) {
                    size_t run = op;
                    if (run == 0 && !extension(15, run)) return false;
                    if (!copy_literals(run + 3)) return false;
                    state = 4;
                    continue;
                }
                uint8_t high;
                if (!next(high)) return false;
                length = state == 4 ? 3 : 2;
                distance = (state == 4 ? 2049 : 1) + (op >> 2) + (static_cast<size_t>(high) << 2);
                literals = op & 3;
            } else if (op < 32) {
                length = op & 7;
                if (length == 0 && !extension(7, length)) return false;
                length += 2;
                uint16_t tail;
                if (!next_u16(tail)) return false;
                distance = 16384 + (static_cast<size_t>(op & 8) << 11) + (tail >> 2);
                if (distance == 16384) return in_position_ == in_size_ && out_position_ == out_size_;
                literals = tail & 3;
            } else if (op < 64) {
                length = op & 31;
                if (length == 0 && !extension(31, length)) return false;
                length += 2;
                uint16_t tail;
                if (!next_u16(tail)) return false;
                distance = 1 + (tail >> 2);
                literals = tail & 3;
            } else {
                uint8_t high;
                if (!next(high)) return false;
                length = op < 128 ? 3 + ((op >> 5) & 1) : 5 + ((op >> 5) & 3);
                distance = 1 + ((op >> 2) & 7) + (static_cast<size_t>(high) << 3);
                literals = op & 3;
            }
            if (!copy_match(distance, length) || !copy_literals(literals)) return false;
            state = literals;
        }
    }

private:
    bool next(uint8_t& byte)
    {
        if (in_position_ >= in_size_) return false;
        byte = in_[in_position_++];
        return true;
    }

    bool next_u16(uint16_t& value)
    {
        if (in_size_ - in_position_ < 2) return false;
        value = static_cast<uint16_t>(in_[in_position_] | in_[in_position_ + 1] << 8);
        in_position_ += 2;
        return true;
    }

    // base + 255 per zero byte + the first non-zero byte, added to length.
    bool extension(size_t base, size_t& length)
    {
        length = base;
        uint8_t byte;
        while (true) {
            if (!next(byte)) return false;
            if (byte != 0) break;
            length += 255;
            if (length > out_size_) return false;  // longer than anything it could copy
        }
        length += byte;
        return true;
    }

    bool copy_literals(size_t count)
    {
        if (count > in_size_ - in_position_ || count > out_size_ - out_position_) return false;
        std::memcpy(out_ + out_position_, in_ + in_position_, count);
        in_position_ += count;
        out_position_ += count;
        return true;
    }

    // Byte by byte where source and target overlap: a short distance repeats what it writes.
    bool copy_match(size_t distance, size_t length)
    {
        if (distance > out_position_ || length > out_size_ - out_position_) return false;
        char* target = out_ + out_position_;
        const char* source = target - distance;
        if (distance >= length) {
            std::memcpy(target, source, length);
        } else {
            for (size_t i = 0; i < length; ++i) target[i] = source[i];
        }
        out_position_ += length;
        return true;
    }

    const uint8_t* in_;
    size_t in_size_;
    size_t in_position_ = 0;
    char* out_;
    size_t out_size_;
    size_t out_position_ = 0;
};

}  // namespace

bool lzo1x_decode(std::string_view stream, char* out, size_t out_size)
{
    return Lzo1xDecoder(stream, out, out_size).decode();
}
