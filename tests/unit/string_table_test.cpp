/*
 * Tests append_string_table_entry and escape_xml_text against exact bytes. An entry goes where the
 * last closing tag of the table was; the tag is written back after it with no line end, and
 * anything after the old tag is dropped. A table without that exact closing tag is returned
 * unchanged along with false. Where tinyxml2 is built in, a parser reads the edited stock table
 * back, to show it stays well-formed and yields the typed description.
 */
#include "gamedata/string_table.h"

#include "stock_source.h"
#include "test_support.h"

#include <optional>
#include <utility>
#include <vector>

#ifdef SIMMERLOK_HAVE_TINYXML2
#include <tinyxml2.h>
#endif

// The stock table ends with this exact line, carriage return and line feed included, as the first
// test asserts before relying on it.
static const std::string CLOSING_LINE = "</string_table>\r\n";

TEST(string_table_test, tasty_bun_replaces_the_closing_tag_of_the_stock_table)
{
    const std::string stock = stock_source("string_table_enc_equipment.xml");
    ASSERT_EQ(stock.substr(stock.size() - CLOSING_LINE.size()), CLOSING_LINE);
    std::string table = stock;

    EXPECT_TRUE(append_string_table_entry(table, "Tasty Bun", "Fresh bread."));
    // Expected: the stock table minus its closing line, then a description element with id
    // enc_equipment_food_ plus the lowercased name with spaces as underscores, then a name element
    // with the spaces removed, then the bare closing tag.
    EXPECT_EQ(table, stock.substr(0, stock.size() - CLOSING_LINE.size()) +
                                   "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
                                   "\t\t<text>Fresh bread.</text>\r\n"
                                   "\t</string>\r\n"
                                   "\t<string id=\"TastyBun\">\r\n"
                                   "\t\t<text>Tasty Bun</text>\r\n"
                                   "\t</string>\r\n"
                                   "</string_table>");
}

TEST(string_table_test, entries_follow_each_other_before_the_last_closing_tag)
{
    using namespace std::string_literals;
    struct {
        const char* name;
        std::string before;
    } cases[] = {
        {"closing tag with line end", "<string_table>\r\n</string_table>\r\n"},
        {"text after the last closing tag is dropped", "<string_table>\r\n</string_table><!-- x -->"},
        {"zero bytes after the closing tag are dropped", "<string_table>\r\n</string_table>\r\n\0\0junk"s},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string table = row.before;
        // The description's line end stays as typed, while & < > are escaped.
        EXPECT_TRUE(append_string_table_entry(table, "Big Loaf 2", "Two\r\nlines & <b>"));
        // The id lowercases the ASCII C, keeps the dot and the byte 0xE9, and only a description
        // element follows, with no name element.
        EXPECT_TRUE(append_string_table_entry(table, "dry.Crust\xE9", ""));
        EXPECT_EQ(table,
                  "<string_table>\r\n"
                  "\t<string id=\"enc_equipment_food_big_loaf_2\">\r\n"
                  "\t\t<text>Two\r\nlines &amp; &lt;b&gt;</text>\r\n"
                  "\t</string>\r\n"
                  "\t<string id=\"BigLoaf2\">\r\n"
                  "\t\t<text>Big Loaf 2</text>\r\n"
                  "\t</string>\r\n"
                  "\t<string id=\"enc_equipment_food_dry.crust\xE9\">\r\n"
                  "\t\t<text></text>\r\n"
                  "\t</string>\r\n"
                  "</string_table>");
    }
}

TEST(string_table_test, no_closing_tag_leaves_the_text_as_it_was)
{
    using namespace std::string_literals;
    const std::string cases[] = {
        "",
        "<string_table>\r\n</String_Table>\r\n",  // closing tag differs in case
        "<string_table>\r\n\0</string_table>\r\n"s,  // closing tag only after a zero byte
    };
    for (const std::string& before : cases) {
        std::string table = before;
        EXPECT_FALSE(append_string_table_entry(table, "Tasty Bun", "Fresh bread."));
        // On failure the text is byte for byte the same.
        EXPECT_EQ(table, before);
    }
}

TEST(string_table_test, description_is_escaped_unless_it_already_holds_an_entity)
{
    struct {
        const char* description;
        const char* written;
    } cases[] = {
        {"Tom & Jerry <b>bold</b> a<b", "Tom &amp; Jerry &lt;b&gt;bold&lt;/b&gt; a&lt;b"},
        {"<!-- not a comment", "&lt;!-- not a comment"},
        {"</string_table>", "&lt;/string_table&gt;"},
        {"]]> \"quoted\" 'single'", "]]&gt; \"quoted\" 'single'"},
        {"&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},        // entities stay
        {"&#65;&#x42;&#x10FFFF;&#9;", "&#65;&#x42;&#x10FFFF;&#9;"},         // character references stay
        {"&#0; &#1; &#xD800; &#x110000; &#99999999999;",                    // no such XML character
         "&amp;#0; &amp;#1; &amp;#xD800; &amp;#x110000; &amp;#99999999999;"},
        {"&#; &#x; &#X41; &#65 &amp &bogus; &AMP;",                        // not references
         "&amp;#; &amp;#x; &amp;#X41; &amp;#65 &amp;amp &amp;bogus; &amp;AMP;"},
        {"&", "&amp;"},
        {"two\r\nlines\tand \xC0\xF2", "two\r\nlines\tand \xC0\xF2"},
        {"", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.description);
        EXPECT_EQ(escape_xml_text(row.description), row.written);
    }
}

TEST(string_table_test, closing_tag_in_a_comment_near_the_top_does_not_cut_the_table)
{
    const std::string stock = stock_source("string_table_enc_equipment.xml");
    const std::string opening = "<string_table>\r\n";
    const size_t root = stock.find(opening);
    ASSERT_NE(root, std::string::npos);
    std::string table = stock;
    // The comment goes just after the opening tag, so an earlier closing tag is present but the
    // last one must be the one replaced.
    table.insert(root + opening.size(), "<!-- the list ends with </string_table> -->\r\n");
    std::string edited = table;

    EXPECT_TRUE(append_string_table_entry(edited, "Tasty Bun", "Fresh bread."));
    EXPECT_EQ(edited, table.substr(0, table.size() - CLOSING_LINE.size()) +
                                   "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
                                   "\t\t<text>Fresh bread.</text>\r\n"
                                   "\t</string>\r\n"
                                   "\t<string id=\"TastyBun\">\r\n"
                                   "\t\t<text>Tasty Bun</text>\r\n"
                                   "\t</string>\r\n"
                                   "</string_table>");
}

#ifdef SIMMERLOK_HAVE_TINYXML2
// The string elements of a table as an XML parser reads them: id and text; nothing when the text is
// not well-formed XML.
static std::optional<std::vector<std::pair<std::string, std::string>>> parsed_strings(const std::string& xml)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = document.FirstChildElement("string_table");
    // Anything other than exactly one top-level element, string_table, counts as a failed parse.
    if (!root || root->NextSiblingElement()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> strings;
    for (const tinyxml2::XMLElement* string = root->FirstChildElement("string"); string;
         string = string->NextSiblingElement("string")) {
        const tinyxml2::XMLElement* text = string->FirstChildElement("text");
        const char* id = string->Attribute("id");
        // A missing id or text is read as empty, so a malformed entry fails the comparisons rather
        // than crashing.
        strings.emplace_back(id ? id : "", text && text->GetText() ? text->GetText() : "");
    }
    return strings;
}
#endif

TEST(string_table_test, xml_parser_reads_back_exactly_the_typed_description)
{
#ifndef SIMMERLOK_HAVE_TINYXML2
    GTEST_SKIP() << "no XML parser in this build; the byte-level tests cover the entry";
#else
    const std::string stock = stock_source("string_table_enc_equipment.xml");
    const std::optional<std::vector<std::pair<std::string, std::string>>> before = parsed_strings(stock);
    ASSERT_TRUE(before);
    // The stock table's element count, used as the baseline for each case below.
    ASSERT_EQ(before->size(), 49u);

    struct {
        const char* description;
        const char* parsed;  // what the game shows; XML reads a line end as LF
    } cases[] = {
        {"Tom & Jerry <b>bold</b> a<b", "Tom & Jerry <b>bold</b> a<b"},
        {"<!-- the next item must not vanish", "<!-- the next item must not vanish"},
        {"</text></string></string_table>", "</text></string></string_table>"},
        {"Two\r\nlines ]]> \"q\" 'a'", "Two\nlines ]]> \"q\" 'a'"},
        {"&amp; &#65; &#1; & &bogus;", "& A &#1; & &bogus;"},  // entities typed on purpose are read
    };
    // The table is not reset between rows, so each row's entries follow the earlier rows' entries.
    std::string table = stock;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.description);
        ASSERT_TRUE(append_string_table_entry(table, "Tasty Bun", row.description));
        const std::optional<std::vector<std::pair<std::string, std::string>>> after = parsed_strings(table);
        ASSERT_TRUE(after) << table.substr(table.size() - 200);
        // Row i, counting from 0, has added 2(i+1) elements so far; for the third row that gives
        // 49+6=55.
        ASSERT_EQ(after->size(), before->size() + 2 * ((&row - cases) + 1));  // every earlier entry is kept
        // The description element comes second to last, just before the name element.
        EXPECT_EQ((*after)[after->size() - 2].first, "enc_equipment_food_tasty_bun");
        EXPECT_EQ((*after)[after->size() - 2].second, row.parsed);
        EXPECT_EQ(after->back(), (std::pair<std::string, std::string>{"TastyBun", "Tasty Bun"}));  // the name as shown
    }
#endif
}
