// Searching large byte ranges (a package of any size) for one byte value.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Calls found with each position of bytes that holds byte, in order, until found returns false.
// 64 bytes at a time where the processor has SSE2, and without starting afresh after each
// position: under Wine the C library's memchr looks at one byte at a time.
void for_each_byte(std::string_view bytes, char byte, const std::function<bool(size_t)>& found);

// The first position of bytes that holds byte; std::string_view::npos when none.
size_t find_byte(std::string_view bytes, char byte);
