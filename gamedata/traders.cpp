/*
 * Holds the table of trader lists the item is added to, and builds the splices that add it to one
 * trade file. trade_file_with_item picks the TRADER_ROWS of the given file and leaves out those
 * already recorded in present. It hands the rest to header_line_splices, which places each line
 * under its header in one pass. The result records only the lines that actually went in.
 */
#include "gamedata/traders.h"

#include "gamedata/game_directory.h"
#include "gamedata/ltx_section.h"
#include "model/food_item.h"

#include <algorithm>
#include <utility>

// The two numbers each list's line carries, by kind of list: every buy, supply or sell row shares
// the same pair.
static const char* const BUY = "0.3, 0.1";
static const char* const SUPPLY = "10, 0.5";
static const char* const SELL = "1, 3";

const TraderRow TRADER_ROWS[24] = {
    {TRADE_BARMAN_LTX, "[barman_generic_buy]", BUY},
    {TRADE_BARMAN_LTX, "[supplies_start]", SUPPLY},
    {TRADE_BARMAN_LTX, "[supplies_after_darkvalley]", SUPPLY},
    {TRADE_BARMAN_LTX, "[supplies_after_brain]", SUPPLY},
    {TRADE_BARMAN_LTX, "[barman_start_sell]", SELL},
    {TRADE_BARMAN_LTX, "[barman_after_darkvalley_sell]", SELL},
    {TRADE_BARMAN_LTX, "[barman_after_brain_sell]", SELL},
    {TRADE_ECOLOG_LTX, "[ecolog_generic_buy]", BUY},
    {TRADE_ECOLOG_LTX, "[supplies_start]", SUPPLY},
    {TRADE_ECOLOG_LTX, "[supplies_after_brain]", SUPPLY},
    {TRADE_ECOLOG_LTX, "[ecolog_start_sell]", SELL},
    {TRADE_ECOLOG_LTX, "[ecolog_after_brain_sell]", SELL},
    {TRADE_DOLG_LTX, "[dolg_generic_buy]", BUY},
    {TRADE_DOLG_LTX, "[supplies_start]", SUPPLY},
    {TRADE_DOLG_LTX, "[supplies_after_rg6]", SUPPLY},
    {TRADE_DOLG_LTX, "[dolg_start_sell]", SELL},
    {TRADE_DOLG_LTX, "[dolg_after_rg6_sell]", SELL},
    {TRADE_FREEDOM_LTX, "[freedom_generic_buy]", BUY},
    {TRADE_FREEDOM_LTX, "[supplies_start]", SUPPLY},
    {TRADE_FREEDOM_LTX, "[supplies_after_dolg]", SUPPLY},
    {TRADE_FREEDOM_LTX, "[supplies_after_pavlik]", SUPPLY},
    {TRADE_FREEDOM_LTX, "[freedom_sell_start]", SELL},
    {TRADE_FREEDOM_LTX, "[freedom_sell_after_dolg]", SELL},
    {TRADE_FREEDOM_LTX, "[freedom_sell_after_pavlik]", SELL},
};

const char* const TRADE_FILE_PATHS[4] = {TRADE_BARMAN_LTX, TRADE_ECOLOG_LTX, TRADE_DOLG_LTX, TRADE_FREEDOM_LTX};

TradeFileWithItem trade_file_with_item(std::string_view text, const std::string& relative_path, const std::string& name,
                                       const std::vector<TraderLineRecord>& present)
{
    const std::string id = item_id_of(name);
    std::vector<HeaderLine> lines;
    for (const TraderRow& row : TRADER_ROWS) {
        // A list that already holds the item's line is matched by both file and header, because
        // the same header such as [supplies_start] appears in several files; running Cook again
        // adds no second line.
        const bool there = std::any_of(present.begin(), present.end(), [&](const TraderLineRecord& line) {
            return line.relative_path == row.relative_path && line.list == row.header;
        });
        // Rows of other files are ignored. For the row [dolg_start_sell] the line is "<item id> =
        // 1, 3".
        if (relative_path == row.relative_path && !there) lines.push_back({row.header, id + " = " + row.value});
    }
    HeaderLinesInserted edit = header_line_splices(text, lines);
    TradeFileWithItem result{std::move(edit.splices), {}};
    // edit.inserted points into lines and only at entries whose header was found, so a header
    // missing from the text gives no record.
    for (const HeaderLine* inserted : edit.inserted)
        result.lines.push_back({relative_path, inserted->header, inserted->line});
    return result;
}
