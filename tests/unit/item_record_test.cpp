/*
 * Checks the item record. item_record_text writes a CR LF text with an [item] section, the
 * [items_ltx] block and string table entry as "|"-prefixed lines, and numbered trader and
 * attachment sections. It percent-escapes bytes a text line would lose. parse_item_record reads
 * the text back or refuses damaged text. Further tests cover store paths built from ids and the
 * order and wording of the record list.
 */
#include "gamedata/item_record.h"

#include <gtest/gtest.h>

#include <algorithm>

// A small installed item with one trader line and two attachments: a model, and its icon merged into
// a sheet the game read from an archive.
static ItemRecord bun_record()
{
    ItemRecord record;
    record.name = "Tasty Bun";
    record.id = "tasty_bun";
    record.when = "2026-12-12 15:40:07";
    record.order = 3;
    record.how = HOW_INSTALLED;
    // The block begins and ends with CR LF and has a blank after "=". In the text, each of its
    // four lines gets a "|", the trailing blank becomes %20, and the final CR LF leaves a bare
    // last "|".
    record.items_ltx_block = "\r\n[tasty_bun]:identity_immunities\r\ndiscovery_dependency = \r\n";
    record.string_table_file = "\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml";
    record.string_table_entry = "\t<string id=\"enc_equipment_food_tasty_bun\">\r\n\t</string>\r\n";
    // A value that is only CR LF is written as %0D%0A on the "dropped" line.
    record.string_table_dropped = "\r\n";
    record.trader_lines = {{"\\gamedata\\config\\misc\\trade_barman.ltx", "[supplies_start]", "tasty_bun = 10, 0.5"}};
    AttachmentRecord model;
    model.relative_path = "\\gamedata\\meshes\\food\\bun.ogf";
    model.size = 5;
    model.sha256 = "9372c470eeadd5ecd9c3c74c2b3cb633f8e2f2fad799250a0f70d652b6b825e4";
    AttachmentRecord icons;
    icons.relative_path = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
    icons.size = 10;
    icons.sha256 = "937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d";
    // No "replaced" key appears in the text, yet it reads back true. It follows from the
    // previous_size and previous_sha256 lines, and the model, which has neither, reads back not
    // replaced.
    icons.replaced = true;
    icons.previous_size = 12;
    icons.previous_sha256 = "3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee";
    icons.merged_cells = IconCells{3, 5, 2, 1};
    icons.archived_sha256 = "8d74beec1be996322ad76813bafb92d40839895d6dd7ee808b17ca201eac98be";
    record.attachments = {model, icons};
    return record;
}

static const char* const BUN_RECORD_TEXT =
    "; Simmerlok item record: what one item added to this game (see docs/item_records.md).\r\n"
    "[item]\r\n"
    "name = Tasty Bun\r\n"
    "id = tasty_bun\r\n"
    "when = 2026-12-12 15:40:07\r\n"
    "order = 3\r\n"
    "how = installed\r\n"
    "\r\n"
    "[items_ltx]\r\n"
    "|\r\n"
    "|[tasty_bun]:identity_immunities\r\n"
    "|discovery_dependency =%20\r\n"
    "|\r\n"
    "\r\n"
    "[string_table]\r\n"
    "file = \\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml\r\n"
    "dropped = %0D%0A\r\n"
    "|\t<string id=\"enc_equipment_food_tasty_bun\">\r\n"
    "|\t</string>\r\n"
    "|\r\n"
    "\r\n"
    "[trader_1]\r\n"
    "file = \\gamedata\\config\\misc\\trade_barman.ltx\r\n"
    "list = [supplies_start]\r\n"
    "line = tasty_bun = 10, 0.5\r\n"
    "\r\n"
    "[attachment_1]\r\n"
    "file = \\gamedata\\meshes\\food\\bun.ogf\r\n"
    "size = 5\r\n"
    "sha256 = 9372c470eeadd5ecd9c3c74c2b3cb633f8e2f2fad799250a0f70d652b6b825e4\r\n"
    "\r\n"
    "[attachment_2]\r\n"
    "file = \\gamedata\\textures\\ui\\ui_icon_equipment.dds\r\n"
    "size = 10\r\n"
    "sha256 = 937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d\r\n"
    "cells = 3 5 2 1\r\n"
    "previous_size = 12\r\n"
    "previous_sha256 = 3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee\r\n"
    "archived_sha256 = 8d74beec1be996322ad76813bafb92d40839895d6dd7ee808b17ca201eac98be\r\n";

static void expect_same_record(const ItemRecord& a, const ItemRecord& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.when, b.when);
    EXPECT_EQ(a.how, b.how);
    EXPECT_EQ(a.items_ltx_block, b.items_ltx_block);
    EXPECT_EQ(a.string_table_file, b.string_table_file);
    EXPECT_EQ(a.string_table_entry, b.string_table_entry);
    EXPECT_EQ(a.string_table_dropped, b.string_table_dropped);
    ASSERT_EQ(a.trader_lines.size(), b.trader_lines.size());
    for (size_t i = 0; i < a.trader_lines.size(); ++i) {
        EXPECT_EQ(a.trader_lines[i].relative_path, b.trader_lines[i].relative_path);
        EXPECT_EQ(a.trader_lines[i].list, b.trader_lines[i].list);
        EXPECT_EQ(a.trader_lines[i].line, b.trader_lines[i].line);
    }
    ASSERT_EQ(a.attachments.size(), b.attachments.size());
    for (size_t i = 0; i < a.attachments.size(); ++i) {
        EXPECT_EQ(a.attachments[i].relative_path, b.attachments[i].relative_path);
        EXPECT_EQ(a.attachments[i].size, b.attachments[i].size);
        EXPECT_EQ(a.attachments[i].sha256, b.attachments[i].sha256);
        EXPECT_EQ(a.attachments[i].replaced, b.attachments[i].replaced);
        EXPECT_EQ(a.attachments[i].previous_size, b.attachments[i].previous_size);
        EXPECT_EQ(a.attachments[i].previous_sha256, b.attachments[i].previous_sha256);
        EXPECT_EQ(a.attachments[i].merged_cells, b.attachments[i].merged_cells);
        EXPECT_EQ(a.attachments[i].archived_sha256, b.attachments[i].archived_sha256);
    }
}

// The exact text pins layout and key order, and reading that same text back must give every
// compared field.
TEST(item_record_test, record_is_written_as_readable_text_and_read_back_whole)
{
    EXPECT_EQ(item_record_text(bun_record()), BUN_RECORD_TEXT);
    std::optional<ItemRecord> read = parse_item_record(BUN_RECORD_TEXT);
    ASSERT_TRUE(read);
    expect_same_record(*read, bun_record());
}

TEST(item_record_test, every_byte_survives_the_text_form)
{
    using namespace std::string_literals;
    ItemRecord record = bun_record();
    record.name = "50% \xC1\xF3\xEB\xEA\xE0 ";  // percent sign, Cyrillic, blank at the end
    record.items_ltx_block = "a\rb\nc\r\n\r\n\0%41\t"s;  // lone CR and LF, zero byte, tab at the end
    record.string_table_entry = "x";               // no line end at all
    record.string_table_dropped = "";
    record.trader_lines.clear();
    record.attachments.clear();
    const std::string text = item_record_text(record);
    // The percent sign becomes %25 so it cannot start an escape, the final blank becomes %20, and
    // the inner blank and high bytes stay as they are.
    EXPECT_NE(text.find("name = 50%25 \xC1\xF3\xEB\xEA\xE0%20\r\n"), std::string::npos);
    // The block splits only at CR LF. "a\rb\nc" is one line, with its lone CR and LF written as
    // %0D and %0A. The empty line between the two CR LF is a bare "|". The last line is
    // "%00%2541%09", with no closing "|" since the block does not end in CR LF.
    EXPECT_NE(text.find("|a%0Db%0Ac\r\n|\r\n|%00%2541%09\r\n"), std::string::npos);
    std::optional<ItemRecord> read = parse_item_record(text);
    ASSERT_TRUE(read);
    expect_same_record(*read, record);
}

TEST(item_record_test, record_saved_with_lf_line_ends_and_trimmed_lines_still_reads)
{
    std::string text = BUN_RECORD_TEXT;
    // Every CR is removed, yet the block reads back with its CR LF, so the reader rebuilds block
    // line ends as CR LF rather than copying the file's.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    size_t dropped = text.find("dropped = %0D%0A");
    // 16 is the length of "dropped = %0D%0A"; what is left has no blank after "=" and must read as
    // an empty string.
    text.replace(dropped, 16, "dropped =");  // an empty value whose blank an editor trimmed
    std::optional<ItemRecord> read = parse_item_record(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->items_ltx_block, bun_record().items_ltx_block);
    EXPECT_EQ(read->string_table_dropped, "");
}

TEST(item_record_test, a_record_from_before_the_games_language_was_read_names_the_english_table)
{
    std::string text = BUN_RECORD_TEXT;
    const std::string file = "file = \\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml\r\n";
    text.erase(text.find(file), file.size());
    // With no file line under [string_table], the reader takes the same table in the eng folder.
    std::optional<ItemRecord> read = parse_item_record(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->string_table_file, "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml");
}

TEST(item_record_test, damaged_records_are_not_read)
{
    // Replaces only the first occurrence; each from string must occur in BUN_RECORD_TEXT, or find
    // gives npos and replace throws.
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string text = BUN_RECORD_TEXT;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each case breaks one rule. The first section must be [item] and have a name, and how must be
    // a known word. A % needs two hex digits after it. Sizes and cells must be plain numbers, with
    // exactly four cells. Cells need previous_size, a trader needs its list, and every line needs
    // a key. The string table file must be a string table inside the text folder.
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no item section first", replaced("[item]", "[items]")},
        {"name missing", replaced("name = Tasty Bun\r\n", "")},
        {"unknown how", replaced("how = installed", "how = copied")},
        {"escape cut off", replaced("%0D%0A", "%0D%0")},
        {"escape not hex", replaced("%0D%0A", "%0G%0A")},
        {"size not a number", replaced("size = 5", "size = 5k")},
        {"kept size without its digest", replaced("previous_sha256 = ", "previous_sha = ")},
        {"cells not four numbers", replaced("cells = 3 5 2 1", "cells = 3 5 2")},
        {"cells not numbers", replaced("cells = 3 5 2 1", "cells = 3 5 2 x")},
        {"cells without the kept units", replaced("previous_size = 12\r\nprevious_sha256", "previous_sha256")},
        {"trader without list", replaced("list = [supplies_start]\r\n", "")},
        {"unknown section", replaced("[trader_1]", "[traders]")},
        {"line without key", replaced("size = 10", "size 10")},
        {"header not closed", replaced("[attachment_1]", "[attachment_1")},
        {"string table file no string table", replaced("text\\rus\\string_table_enc_equipment", "misc\\items")},
        {"string table file out of the text folder", replaced("text\\rus\\", "text\\..\\..\\")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(parse_item_record(row.text));
    }
}

TEST(item_record_test, store_paths_are_safe_file_names_apart_for_every_id)
{
    // record_relative_path keeps plain characters, turns a backslash into "-" so no id makes a
    // folder, and cuts a long id to 32 characters. It then adds a dash and a suffix, so "con" does
    // not stand alone as a name; the suffixes shown differ between ids.
    struct {
        const char* id;
        const char* path;
    } cases[] = {
        {"tasty_bun", "\\gamedata\\simmerlok\\items\\tasty_bun-8d3cd0c0c1bd.ltx"},
        {"con", "\\gamedata\\simmerlok\\items\\con-1143da2bc54c.ltx"},  // not the console device
        {"a\\b", "\\gamedata\\simmerlok\\items\\a-b-c62016d0f8ee.ltx"},  // no folder
        {"big_loaf_2", "\\gamedata\\simmerlok\\items\\big_loaf_2-ab0219ba3f5d.ltx"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "\\gamedata\\simmerlok\\items\\abcdefghijklmnopqrstuvwxyz012345-"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        // Only the expected text's length is compared, which leaves the long id's suffix free; an
        // actual path shorter than expected fails whole.
        EXPECT_EQ(record_relative_path(row.id).substr(0, std::string(row.path).size()), row.path);
    }
    // The record's path with .ltx swapped for .previous and the given number.
    EXPECT_EQ(previous_bytes_relative_path("\\gamedata\\simmerlok\\items\\con-1143da2bc54c.ltx", 2),
              "\\gamedata\\simmerlok\\items\\con-1143da2bc54c.previous2");
    // Only the file name is kept, placed under the originals folder.
    EXPECT_EQ(original_relative_path("\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml"),
              "\\gamedata\\simmerlok\\originals\\string_table_enc_equipment.xml");
}

TEST(item_record_test, records_are_listed_newest_first_with_date_and_minute)
{
    ItemRecord older = bun_record(), newer = bun_record(), same_second = bun_record();
    older.when = "2026-12-11 23:59:59";
    newer.when = "2026-12-12 00:00:00";
    newer.how = HOW_COOKED;
    newer.name = "Pie";
    same_second.when = newer.when;
    same_second.name = "Apple";
    newer.order = same_second.order = 0;  // records made before their order was kept: by name
    std::vector<ItemRecord> records = {older, newer, same_second};
    std::sort(records.begin(), records.end(), listed_before);
    std::vector<std::string> lines;
    for (const ItemRecord& record : records) lines.push_back(record_list_line(record));
    EXPECT_EQ(lines, (std::vector<std::string>{"Apple (installed 2026-12-12 00:00)", "Pie (cooked 2026-12-12 00:00)",
                                               "Tasty Bun (installed 2026-12-11 23:59)"}));
}
