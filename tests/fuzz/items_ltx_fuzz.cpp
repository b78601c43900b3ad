// item_name_exists and item_section_exists on any items.ltx text and name. The input is the name
// (ended by a backslash and one more byte; "\\" stands for one backslash), then the file's bytes.
#include "fuzz_support.h"

#include "gamedata/item_section.h"
#include "model/food_item.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const std::string& game = fuzz_game_directory();
    write_whole_file(game + "/gamedata/config/misc/items.ltx", text);
    bool name_found = item_name_exists(game, name);
    bool section_found = item_section_exists(game, name);
    FUZZ_CHECK(item_already_defined(game, name) == (name_found || section_found));

    // What the game reads ends at the first zero byte; nothing beyond it counts.
    const std::string readable = text.substr(0, text.find('\0'));
    FUZZ_CHECK(name_found == (!readable.empty() && readable.find(name) != std::string::npos));
    if (section_found) FUZZ_CHECK(readable.find("[" + item_id_of(name) + "]") != std::string::npos);
    return 0;
}
