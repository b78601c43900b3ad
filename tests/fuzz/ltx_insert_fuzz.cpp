// insert_line_under_header on any file text, header and item name. The input is
// the header, the name (each ended by a backslash and one more byte; "\\" stands for one backslash)
// and then the file's bytes.
#include "fuzz_support.h"

#include "gamedata/ltx_section.h"
#include "model/food_item.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string header = input.ConsumeRandomLengthString(64);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Where the line must go, worked out from the rule: the header's first occurrence in the text up to
    // its first zero byte, the first "]" from there, the line end after it (or the end of the text).
    const std::string line = item_id_of(name) + " = 1, 1";
    const std::string readable = text.substr(0, text.find('\0'));
    size_t start = readable.find(header);
    size_t bracket = start == std::string::npos ? std::string::npos : readable.find(']', start);
    std::string expected = text;
    if (bracket != std::string::npos)
        expected.insert(std::min(readable.find_first_of("\r\n", bracket + 1), readable.size()), "\r\n" + line);

    std::string edited = text;
    bool inserted = insert_line_under_header(edited, header, line);
    FUZZ_CHECK(inserted == (bracket != std::string::npos));
    FUZZ_CHECK(edited == expected);
    return 0;
}
