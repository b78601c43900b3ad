/*
 * Checks trade_file_with_item against the four stock trader files. Every list named in TRADE_FILES
 * must get the item's line directly under its header, with the listed value, and nothing else may
 * change. count_of rules out extra lines. remove_item_lines takes the expected lines out again and
 * must give back the stock text. Further cases cover two items in a row, a header the command
 * cannot find, and headers ended by LF, CRLF or nothing.
 */
#include "gamedata/traders.h"

#include "gamedata/game_directory.h"
#include "stock_source.h"
#include "test_support.h"

#include <cstring>

namespace {
// One trader: its game-relative path, the stock_source name of its unchanged text, and each header
// with the value its item line gets.
struct TradeFile {
    const char* relative_path;
    const char* stock_name;
    std::vector<std::pair<const char*, const char*>> lists;  // header, value of the item's line
};
}  // namespace

// Every list of the four traders with the value its line gets, written out independently of the code.
static const std::vector<TradeFile> TRADE_FILES = {
    {"\\gamedata\\config\\misc\\trade_barman.ltx", "trade_barman.ltx",
     {{"[barman_generic_buy]", "0.3, 0.1"},
      {"[supplies_start]", "10, 0.5"},
      {"[supplies_after_darkvalley]", "10, 0.5"},
      {"[supplies_after_brain]", "10, 0.5"},
      {"[barman_start_sell]", "1, 3"},
      {"[barman_after_darkvalley_sell]", "1, 3"},
      {"[barman_after_brain_sell]", "1, 3"}}},
    {"\\gamedata\\config\\misc\\trade_ecolog.ltx", "trade_ecolog.ltx",
     {{"[ecolog_generic_buy]", "0.3, 0.1"},
      {"[supplies_start]", "10, 0.5"},
      {"[supplies_after_brain]", "10, 0.5"},
      {"[ecolog_start_sell]", "1, 3"},
      {"[ecolog_after_brain_sell]", "1, 3"}}},
    {"\\gamedata\\config\\misc\\trade_dolg.ltx", "trade_dolg.ltx",
     {{"[dolg_generic_buy]", "0.3, 0.1"},
      {"[supplies_start]", "10, 0.5"},
      {"[supplies_after_rg6]", "10, 0.5"},
      {"[dolg_start_sell]", "1, 3"},
      {"[dolg_after_rg6_sell]", "1, 3"}}},
    {"\\gamedata\\config\\misc\\trade_freedom.ltx", "trade_freedom.ltx",
     {{"[freedom_generic_buy]", "0.3, 0.1"},
      {"[supplies_start]", "10, 0.5"},
      {"[supplies_after_dolg]", "10, 0.5"},
      {"[supplies_after_pavlik]", "10, 0.5"},
      {"[freedom_sell_start]", "1, 3"},
      {"[freedom_sell_after_dolg]", "1, 3"},
      {"[freedom_sell_after_pavlik]", "1, 3"}}},
};

// Checks that each list of file got "key = value" as its first line, then takes those lines out again
// and returns what is left, which must be the file as it was.
static std::string remove_item_lines(std::string text, const TradeFile& file, const std::string& key)
{
    // The search needs header, CRLF, the item line and another CRLF, so the line must sit directly
    // under its header. Erasing from the header's end removes the CRLF before the line and keeps
    // the one after it: "[supplies_start]\r\ntasty_bun = 10, 0.5\r\n" becomes
    // "[supplies_start]\r\n".
    for (const auto& [header, value] : file.lists) {
        SCOPED_TRACE(header);
        const std::string line = "\r\n" + key + " = " + value;
        size_t at = text.find(std::string(header) + line + "\r\n");
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.erase(at + std::strlen(header), line.size());
    }
    return text;
}

static size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character past each hit, so overlapping occurrences count too; no hit
    // gives 0.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The trade file as the command writes it.
static std::string with_item(const std::string& text, const char* relative_path, const std::string& name)
{
    return spliced_text(text, trade_file_with_item(text, relative_path, name).splices);
}

TEST(traders_test, every_list_of_the_stock_trade_files_gets_one_line)
{
    for (const TradeFile& file : TRADE_FILES) {
        SCOPED_TRACE(file.stock_name);
        const std::string text = with_item(stock_source(file.stock_name), file.relative_path, "Tasty Bun");
        // The key is the name lower-cased with its blank turned into an underscore: "Tasty Bun"
        // gives "tasty_bun".
        EXPECT_EQ(count_of(text, "tasty_bun = "), file.lists.size());
        EXPECT_EQ(remove_item_lines(text, file, "tasty_bun"), stock_source(file.stock_name));
    }
}

TEST(traders_test, later_item_stands_above_the_earlier_one)
{
    // Index 2 is the trade_dolg.ltx entry.
    const TradeFile& dolg = TRADE_FILES[2];
    const std::string text =
        with_item(with_item(stock_source(dolg.stock_name), dolg.relative_path, "Tasty Bun"), dolg.relative_path, "Rye Cake");
    EXPECT_NE(text.find("[supplies_start]\r\nrye_cake = 10, 0.5\r\ntasty_bun = 10, 0.5\r\n"), std::string::npos);
    EXPECT_EQ(remove_item_lines(remove_item_lines(text, dolg, "rye_cake"), dolg, "tasty_bun"),
              stock_source(dolg.stock_name));
}

TEST(traders_test, a_missing_list_skips_only_its_own_line)
{
    std::string barman = stock_source("trade_barman.ltx");
    const std::string renamed = "[supplies_after_brian]";
    // The new header has the same length as the old one, so replace overwrites exactly the old
    // name and leaves the rest of the file in place.
    barman.replace(barman.find("[supplies_after_brain]"), renamed.size(), renamed);

    const std::string after = with_item(barman, TRADE_FILES[0].relative_path, "Tasty Bun");
    TradeFile barman_without_list = TRADE_FILES[0];
    // Index 3 is [supplies_after_brain], the renamed list. The six other lists must still get
    // their lines, hence the count of 6.
    barman_without_list.lists.erase(barman_without_list.lists.begin() + 3);
    EXPECT_EQ(count_of(after, "tasty_bun = "), 6u);
    EXPECT_EQ(remove_item_lines(after, barman_without_list, "tasty_bun"), barman);
}

TEST(traders_test, lines_go_in_at_each_header_line_end_in_one_pass)
{
    // Adjacent headers, one ended by a lone LF, one on the last line without a line end.
    const std::string text = "[barman_generic_buy]\n[supplies_start]\r\n[barman_after_brain_sell]";
    // Each new line is "\r\n" plus the item line, put right after the header text. The header's
    // own line end (LF, CRLF or none) then follows the new line, so the output keeps the lone LF
    // after the first inserted line and has no line end at the very end.
    EXPECT_EQ(with_item(text, TRADE_FILES[0].relative_path, "Pie"),
              "[barman_generic_buy]\r\npie = 0.3, 0.1\n"
              "[supplies_start]\r\npie = 10, 0.5\r\n"
              "[barman_after_brain_sell]\r\npie = 1, 3");
}
