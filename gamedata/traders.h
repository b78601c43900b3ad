// The four traders' buy, supply and sell lists: one line for the item in each of them.
#pragma once

#include "gamedata/item_record.h"
#include "gamedata/text_splices.h"

#include <string>
#include <string_view>
#include <vector>

struct TraderRow {
    const char* relative_path;  // trade file under the game directory
    const char* header;         // list section, brackets included
    const char* value;          // the two numbers after "item id = "
};

// The 24 lists in the order they are edited: barman, ecolog, dolg, freedom; per trader the buy list,
// the supply lists, the sell lists.
extern const TraderRow TRADER_ROWS[24];

// The four trade files, in the order their rows come in TRADER_ROWS.
extern const char* const TRADE_FILE_PATHS[4];

struct TradeFileWithItem {
    std::vector<TextSplice> splices;      // of the text as given (spliced_text gives the changed file)
    std::vector<TraderLineRecord> lines;  // the lines that go in, in TRADER_ROWS order
};

// The trade file at relative_path with the item's line under each of its lists in TRADER_ROWS, all
// in one pass; a list whose header is not in the text is skipped, and so is a list of present (the
// lines an earlier Cook of the same item put in, which stay where they are).
TradeFileWithItem trade_file_with_item(std::string_view text, const std::string& relative_path, const std::string& name,
                                       const std::vector<TraderLineRecord>& present = {});
