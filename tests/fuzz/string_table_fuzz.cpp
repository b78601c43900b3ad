// append_string_table_entry on any file text, item name and description.
// The input is the name, the description (each ended by a backslash and one more byte; "\\" stands
// for one backslash) and then the file's bytes.
//
// For a well-formed table that ends with its closing tag and an item that passes the text rules, an
// XML parser must read the result as the same table with one more string whose id is the item's and
// whose text is the description (line ends read as LF; checked when it holds no "&").
#include "fuzz_support.h"

#include "gamedata/string_table.h"
#include "model/food_item.h"
#include "model/item_text_rules.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <tinyxml2.h>

#include <algorithm>
#include <optional>

static const std::string CLOSING_TAG = "</string_table>";

// The number of string elements of a well-formed table, and the last one's id and text.
struct ParsedTable {
    size_t strings = 0;
    std::string last_id, last_text;
};

static std::optional<ParsedTable> parse_table(const std::string& xml)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = document.RootElement();
    // The parser lets stray text and end tags follow the root; such a file is not a table.
    if (!root || std::string(root->Name()) != "string_table" || root->NextSibling()) return std::nullopt;
    ParsedTable table;
    for (const tinyxml2::XMLElement* string = root->FirstChildElement("string"); string;
         string = string->NextSiblingElement("string")) {
        ++table.strings;
        const char* id = string->Attribute("id");
        const tinyxml2::XMLElement* text = string->FirstChildElement("text");
        table.last_id = id ? id : "";
        table.last_text = text && text->GetText() ? text->GetText() : "";
    }
    return table;
}

// XML reads CR LF and a lone CR as LF.
static std::string with_lf_line_ends(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// True when the text's last closing tag ends its root: only white space follows it, and without it
// the text is no longer a table (the parser lets a stray end tag follow the root).
static bool last_closing_tag_ends_the_root(const std::string& text, size_t closing)
{
    return text.find_first_not_of(" \t\r\n", closing + CLOSING_TAG.size()) == std::string::npos &&
           !parse_table(text.substr(0, closing));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string description = input.ConsumeRandomLengthString(600);
    const std::string text = input.ConsumeRemainingBytesAsString();

    std::string edited = text;
    const std::optional<StringTableInsertion> insertion = append_string_table_entry(edited, name, description);
    const bool appended = insertion.has_value();
    const std::string readable = text.substr(0, text.find('\0'));
    size_t closing = readable.rfind(CLOSING_TAG);
    FUZZ_CHECK(appended == (closing != std::string::npos));
    if (!appended) {
        FUZZ_CHECK(edited == text);
    } else {
        // Everything before the last closing tag stays, and the entry brings the tag back at the end;
        // the insertion reports exactly the entry and the tail it replaced.
        FUZZ_CHECK(edited.compare(0, closing, text, 0, closing) == 0);
        FUZZ_CHECK(edited.compare(closing, std::string::npos, insertion->entry + CLOSING_TAG) == 0);
        FUZZ_CHECK(insertion->dropped == text.substr(closing + CLOSING_TAG.size()));
        FUZZ_CHECK(edited.size() >= CLOSING_TAG.size() &&
                   edited.compare(edited.size() - CLOSING_TAG.size(), std::string::npos, CLOSING_TAG) == 0);
        // A usable name and the escaped description cannot bring a second closing tag.
        if (!item_id_flaw(name)) FUZZ_CHECK(edited.find(CLOSING_TAG, closing) == edited.size() - CLOSING_TAG.size());
    }

    FoodItem item;
    item.name = name;
    item.description = description;
    std::optional<ParsedTable> before;
    if (appended && !item_text_refusal(item, ItemSource::package) && last_closing_tag_ends_the_root(readable, closing) &&
        (before = parse_table(readable))) {
        std::optional<ParsedTable> after = parse_table(edited);
        FUZZ_CHECK(after.has_value());
        // A name with a blank brings its own text last, under the id the game reads from inv_name.
        if (name.find(' ') != std::string::npos) {
            std::string shown_id = name;
            shown_id.erase(std::remove(shown_id.begin(), shown_id.end(), ' '), shown_id.end());
            FUZZ_CHECK(after->strings == before->strings + 2);
            FUZZ_CHECK(after->last_id == shown_id);
            if (name.find_first_not_of(' ') != std::string::npos) FUZZ_CHECK(after->last_text == name);
        } else {
            FUZZ_CHECK(after->strings == before->strings + 1);
            FUZZ_CHECK(after->last_id == "enc_equipment_food_" + item_id_of(name));
            // This parser drops text of only white space and reads LF CR as one line end, unlike XML.
            if (description.find('&') == std::string::npos && description.find("\n\r") == std::string::npos &&
                description.find_first_not_of(" \t\r\n") != std::string::npos)
                FUZZ_CHECK(after->last_text == with_lf_line_ends(description));
        }
    }
    return 0;
}
