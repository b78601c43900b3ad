#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Against the standard library's find, for ranges that begin at every alignment and a byte found in
// the unaligned head, in a block, several times in one, across two, in the tail, or nowhere.
TEST(byte_search_test, finds_what_find_finds_at_every_alignment)
{
    std::string buffer(176, 'x');
    for (size_t offset = 0; offset < 16; ++offset) {
        for (const std::vector<size_t>& positions :
             std::vector<std::vector<size_t>>{{}, {0}, {3}, {15}, {16}, {31, 32}, {40, 41, 47}, {63, 64}, {79, 80},
                                              {100, 130, 159}}) {
            std::fill(buffer.begin(), buffer.end(), 'x');
            for (size_t position : positions) buffer[offset + position] = '[';
            const std::string_view bytes(buffer.data() + offset, 160);
            std::vector<size_t> expected;
            for (size_t at = bytes.find('['); at != std::string_view::npos; at = bytes.find('[', at + 1))
                expected.push_back(at);
            std::vector<size_t> seen;
            for_each_byte(bytes, '[', [&seen](size_t at) {
                seen.push_back(at);
                return true;
            });
            EXPECT_EQ(seen, expected) << "offset " << offset;
            EXPECT_EQ(find_byte(bytes, '['), bytes.find('[')) << "offset " << offset;
        }
    }
    EXPECT_EQ(find_byte(std::string_view(), '['), std::string_view::npos);
    EXPECT_EQ(find_byte(std::string_view("\0\xF2", 2), '\xF2'), 1u);  // a byte above 0x7F
}

TEST(byte_search_test, stops_when_told)
{
    const std::string bytes(100, '[');
    size_t calls = 0;
    for_each_byte(bytes, '[', [&calls](size_t) { return ++calls < 20; });
    EXPECT_EQ(calls, 20u);
}
