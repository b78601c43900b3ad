/*
 * Checks insert_line_under_header, which finds the first byte-exact, case-sensitive occurrence of
 * a header anywhere in the text, even inside a comment, and puts the new line directly under that
 * header's line. When the header is not found it returns false and leaves the text as it was.
 */
#include "gamedata/ltx_section.h"

#include "stock_source.h"
#include "test_support.h"

// The new line goes in as CR LF plus the line, placed where the header's line ends, before its CR,
// LF or zero byte, or at the end of the text: "[s]\nbread" becomes "[s]\r\nnew = 1\nbread". The
// search stops at the first zero byte, but every byte after it is kept.
TEST(ltx_section_test, line_goes_under_the_header_line)
{
    using namespace std::string_literals;
    struct {
        const char* name;
        std::string text;
        const char* header;
        std::string expected;  // equal to text when nothing is inserted
        bool inserted;
    } cases[] = {
        {"header at offset 0", "[s]\r\nbread = 1\r\n", "[s]", "[s]\r\nnew = 1\r\nbread = 1\r\n", true},
        {"text after the bracket belongs to the header line", "x\r\n[bread_a]:identity_immunities ; c\r\ncost = 1",
         "[bread_a]", "x\r\n[bread_a]:identity_immunities ; c\r\nnew = 1\r\ncost = 1", true},
        {"first occurrence inside a comment wins", "; fill [s] first\r\n[s]\r\nbread = 1",
         "[s]", "; fill [s] first\r\nnew = 1\r\n[s]\r\nbread = 1", true},
        {"case differs: not found", "[Supplies_Start]\r\nbread = 1", "[supplies_start]",
         "[Supplies_Start]\r\nbread = 1", false},
        {"no such header", "[a]\r\n", "[b]", "[a]\r\n", false},
        {"no closing bracket after the header text", "[s\r\nbread = 1", "[s", "[s\r\nbread = 1", false},
        {"header line ending in a lone LF", "[s]\nbread = 1\n", "[s]", "[s]\r\nnew = 1\nbread = 1\n", true},
        {"header on the last line without line end", "a\r\n[s]", "[s]", "a\r\n[s]\r\nnew = 1", true},
        {"bytes after a zero byte are kept", "[s]\r\nb\0[t]\r\n"s, "[s]", "[s]\r\nnew = 1\r\nb\0[t]\r\n"s, true},
        {"header after a zero byte is not seen", "[s]\r\nb\0[t]\r\n"s, "[t]", "[s]\r\nb\0[t]\r\n"s, false},
        {"header just before a zero byte", "[s]\0tail\r\n"s, "[s]", "[s]\r\nnew = 1\0tail\r\n"s, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string text = row.text;
        EXPECT_EQ(insert_line_under_header(text, row.header, "new = 1"), row.inserted);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(ltx_section_test, tasty_bun_under_supplies_start_of_the_stock_barman_file)
{
    const std::string stock = stock_source("trade_barman.ltx");
    std::string text = stock;
    ASSERT_TRUE(insert_line_under_header(text, "[supplies_start]", "tasty_bun = 10, 0.5"));

    const std::string under_header = "\n[supplies_start]\r\ntasty_bun = 10, 0.5\r\n;";  // above the comment
    size_t at = text.find(under_header);
    ASSERT_NE(at, std::string::npos);
    // at is the LF before the header, so at + 17 skips it and the 16 bytes of "[supplies_start]",
    // and 21 is the CR LF plus the 19 bytes of the new line.
    text.erase(at + 17, 21);  // "\r\ntasty_bun = 10, 0.5"
    EXPECT_EQ(text, stock);
    EXPECT_NE(stock.substr(stock.size() - 2), "\r\n");  // the last line still has no line end
}

// Every insert goes straight under its header, so the line added later stands above the one added
// earlier, and a line with an empty key is put in like any other.
TEST(ltx_section_test, newest_line_stands_first_under_its_header)
{
    std::string text = "[trader]\r\nbuy = x\r\n\r\n[supplies_start]\r\n; comment\r\nbread = 5, 1";
    EXPECT_TRUE(insert_line_under_header(text, "[supplies_start]", "big_loaf_2 = 10, 0.5"));
    EXPECT_TRUE(insert_line_under_header(text, "[supplies_start]", " = 1, 3"));
    EXPECT_TRUE(insert_line_under_header(text, "[trader]", "big_loaf_2 = a"));
    EXPECT_EQ(text,
              "[trader]\r\nbig_loaf_2 = a\r\nbuy = x\r\n\r\n"
              "[supplies_start]\r\n = 1, 3\r\nbig_loaf_2 = 10, 0.5\r\n; comment\r\nbread = 5, 1");
}
