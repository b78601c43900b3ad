// item_defined_in and item_section_text on any items.ltx text and item text. The input
// is the name, the weight and one property line (each ended by a backslash and one more byte; "\\"
// stands for one backslash), then the file's bytes.
//
// An item that passes the text rules and the check must leave items.ltx with exactly one section of
// its id as the game reads section names, and a block in which every line ends with CR LF and no line
// but the header reads as a section header.
#include "fuzz_support.h"

#include "gamedata/item_section.h"
#include "model/food_item.h"
#include "model/item_text_rules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>
#include <vector>

static char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

static std::string_view without_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Lines as the game reads them: a CR, an LF or CR LF ends a line.
static std::vector<std::string_view> game_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (true) {
        size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
}

// The section names the game finds in the text, ASCII lowered; "[" first on the line, up to "]".
static std::vector<std::string> game_section_names(std::string_view text)
{
    std::vector<std::string> names;
    for (std::string_view line : game_lines(text)) {
        line = without_blanks(line);
        if (line.empty() || line[0] != '[' || line.find(']') == std::string_view::npos) continue;
        std::string name(without_blanks(line.substr(1, line.find(']') - 1)));
        for (char& c : name) c = ascii_lower(c);
        names.push_back(name);
    }
    return names;
}

static FoodItem sample_item()
{
    FoodItem item;
    item.cost = "40";
    item.model = "food\\pie.ogf";
    item.description = "Tasty";
    item.grid_width = item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    return item;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    FoodItem item = sample_item();
    item.name = input.ConsumeRandomLengthString(300);
    item.weight = input.ConsumeRandomLengthString(40);
    item.properties = {input.ConsumeRandomLengthString(70)};
    const std::string text = input.ConsumeRemainingBytesAsString();

    // What the game reads ends at the first zero byte; nothing beyond it counts.
    const std::string readable = text.substr(0, text.find('\0'));
    // The empty name occurs in any file of at least one byte, also one whose text ends at once.
    const bool name_found = !text.empty() && readable.find(item.name) != std::string::npos;
    const std::string id = item_id_of(item.name);  // A to Z already lowered
    size_t sections_before = 0;
    for (const std::string& name : game_section_names(readable)) sections_before += name == id;
    const bool defined = item_defined_in(text, item.name);
    FUZZ_CHECK(defined == (name_found || sections_before > 0));

    if (item_text_refusal(item, ItemSource::package) || defined) return 0;
    const std::string block = item_section_text(item);
    size_t sections_after = 0;
    for (const std::string& name : game_section_names(readable + block)) sections_after += name == id;
    FUZZ_CHECK(sections_after == 1);

    // Every line of the block ends with CR LF, and only the item's header starts with "[".
    FUZZ_CHECK(block.size() >= 2 && block.compare(block.size() - 2, 2, "\r\n") == 0);
    size_t headers = 0;
    for (std::string_view line : game_lines(std::string_view(block).substr(0, block.size() - 2))) {
        FUZZ_CHECK(line.data() == block.data() || line.data()[-1] == '\n');
        FUZZ_CHECK(line.data() == block.data() || line.data()[-2] == '\r');
        std::string_view content = without_blanks(line);
        if (!content.empty() && content[0] == '[') ++headers;
    }
    FUZZ_CHECK(headers == 1);
    return 0;
}
