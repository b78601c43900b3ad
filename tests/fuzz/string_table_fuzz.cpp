// append_string_table_entry and add_string_table_entry on any file text, item name and description.
// The input is the name, the description (each ended by a backslash and one more byte; "\\" stands
// for one backslash) and then the file's bytes.
#include "fuzz_support.h"

#include "gamedata/string_table.h"

#include <fuzzer/FuzzedDataProvider.h>

static const std::string CLOSING_TAG = "</string_table>";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string description = input.ConsumeRandomLengthString(600);
    const std::string text = input.ConsumeRemainingBytesAsString();

    std::string edited = text;
    bool appended = append_string_table_entry(edited, name, description);
    size_t closing = text.substr(0, text.find('\0')).find(CLOSING_TAG);
    FUZZ_CHECK(appended == (closing != std::string::npos));
    if (!appended) {
        FUZZ_CHECK(edited == text);
    } else {
        // Everything before the first closing tag stays; the entry carries the description whole
        // and brings the closing tag back at the very end.
        FUZZ_CHECK(edited.compare(0, closing, text, 0, closing) == 0);
        FUZZ_CHECK(edited.find("<text>" + description + "</text>", closing) != std::string::npos);
        FUZZ_CHECK(edited.size() >= CLOSING_TAG.size() &&
                   edited.compare(edited.size() - CLOSING_TAG.size(), std::string::npos, CLOSING_TAG) == 0);
    }

    const std::string& game = fuzz_game_directory();
    const std::string path = game + "/gamedata/config/text/eng/string_table_enc_equipment.xml";
    write_whole_file(path, text);
    bool written = add_string_table_entry(game, name, description);
    FUZZ_CHECK(written == appended);
    FUZZ_CHECK(read_whole_file(path) == edited);
    FUZZ_CHECK(!temporary_file_left(game + "/gamedata/config/text/eng"));
    return 0;
}
