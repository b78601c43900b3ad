#include "gamedata/string_table.h"

#include "gamedata/game_directory.h"
#include "stock_source.h"
#include "test_support.h"

static const char* const TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const std::string CLOSING_LINE = "</string_table>\r\n";

TEST(string_table_test, tasty_bun_replaces_the_closing_tag_of_the_stock_table)
{
    TempDirectory dir;
    const std::string stock = stock_source("string_table_enc_equipment.xml");
    ASSERT_EQ(stock.substr(stock.size() - CLOSING_LINE.size()), CLOSING_LINE);
    dir.write(TABLE, stock);

    EXPECT_TRUE(add_string_table_entry(dir.path(), "Tasty Bun", "Fresh bread."));
    EXPECT_EQ(dir.read(TABLE), stock.substr(0, stock.size() - CLOSING_LINE.size()) +
                                   "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
                                   "\t\t<text>Fresh bread.</text>\r\n"
                                   "\t</string>\r\n"
                                   "</string_table>");
}

TEST(string_table_test, entries_follow_each_other_before_one_closing_tag)
{
    using namespace std::string_literals;
    struct {
        const char* name;
        std::string before;
    } cases[] = {
        {"closing tag with line end", "<string_table>\r\n</string_table>\r\n"},
        {"text after the closing tag is dropped", "<string_table>\r\n</string_table><!-- x --></string_table>"},
        {"zero bytes after the closing tag are dropped", "<string_table>\r\n</string_table>\r\n\0\0junk"s},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory dir;
        dir.write(TABLE, row.before);
        EXPECT_TRUE(add_string_table_entry(dir.path(), "Big Loaf 2", "Two\r\nlines & <b>"));
        EXPECT_TRUE(add_string_table_entry(dir.path(), "dry.Crust\xE9", ""));
        EXPECT_EQ(dir.read(TABLE),
                  "<string_table>\r\n"
                  "\t<string id=\"enc_equipment_food_big_loaf_2\">\r\n"
                  "\t\t<text>Two\r\nlines & <b></text>\r\n"
                  "\t</string>\r\n"
                  "\t<string id=\"enc_equipment_food_dry.crust\xE9\">\r\n"
                  "\t\t<text></text>\r\n"
                  "\t</string>\r\n"
                  "</string_table>");
    }
}

TEST(string_table_test, no_place_or_no_access_leaves_everything_as_it_was)
{
    using namespace std::string_literals;
    TempDirectory dir;
    EXPECT_FALSE(add_string_table_entry(dir.path(), "Tasty Bun", "Fresh bread."));
    EXPECT_FALSE(dir.exists(TABLE));  // a missing file is not created

    const std::string cases[] = {
        "<string_table>\r\n</String_Table>\r\n",  // closing tag differs in case
        "<string_table>\r\n\0</string_table>\r\n"s,  // closing tag only after a zero byte
    };
    for (const std::string& before : cases) {
        dir.write(TABLE, before);
        EXPECT_FALSE(add_string_table_entry(dir.path(), "Tasty Bun", "Fresh bread."));
        EXPECT_EQ(dir.read(TABLE), before);
    }

    const std::string stock = stock_source("string_table_enc_equipment.xml");
    dir.write(TABLE, stock);
    dir.set_read_only(TABLE, true);
    EXPECT_FALSE(add_string_table_entry(dir.path(), "Tasty Bun", "Fresh bread."));
    EXPECT_EQ(dir.read(TABLE), stock);
}
