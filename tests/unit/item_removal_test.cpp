/*
 * Checks that a removal planned from an item's record gives back the game files byte for byte, and
 * that it refuses when anything the item wrote has changed since. Two fixtures hold the game as
 * shipped and the game after A was cooked and B installed over it; record_a and record_b are the
 * records those two additions would have left. remove_item applies a plan as a commit would, so
 * the tests can compare whole file sets: removal in either order, removal of the older item alone,
 * the exact list of changes, and refusals.
 */
#include "gamedata/item_removal.h"

#include <gtest/gtest.h>

#include <functional>

static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const char* const BARMAN = "\\gamedata\\config\\misc\\trade_barman.ltx";
static const char* const MODEL = "\\gamedata\\meshes\\food\\b.ogf";
static const char* const ICONS = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
static const char* const RECORD_A = "\\gamedata\\simmerlok\\items\\a-ca978112ca1b.ltx";
static const char* const RECORD_B = "\\gamedata\\simmerlok\\items\\b-3e23e8160039.ltx";
// The copy of the icon sheet that B replaced, holding the player's bytes until B is removed.
static const char* const KEPT_ICONS_B = "\\gamedata\\simmerlok\\items\\b-3e23e8160039.previous2";

// The game before anything was added. The trade file has a list header with CR LF, one with a lone
// LF, and one on the last line without a line end.
static FileContents original_game()
{
    return {
        {ITEMS, "[bread]\r\ncost = 1"},
        {TABLE, "<string_table>\r\n</string_table>\r\n"},
        {BARMAN, "[barman_generic_buy]\r\n; buy\r\n[supplies_start]\n; lf\n[supplies_after_brain]"},
        {ICONS, "player icons"},
    };
}

// Item A cooked with traders into the original game, then item B installed over it with a new model
// and the author's icon sheet, which replaced the player's. Written out as the writers leave them.
static FileContents game_with_a_and_b()
{
    // Each trader line sits right after its list's header as CR LF plus the line, so B's lines
    // stand above A's, and the header's own ending (CR LF, a lone LF, or none on the last line)
    // follows the lowest inserted line.
    return {
        {ITEMS, "[bread]\r\ncost = 1"
                "\r\n\r\n[a]\r\ncost = 2\r\n"
                "\r\n\r\n[b]\r\ncost = 3\r\n"},
        {TABLE, "<string_table>\r\n\t<a/>\r\n\t<b/>\r\n</string_table>"},
        {BARMAN, "[barman_generic_buy]\r\nb = 0.3, 0.1\r\na = 0.3, 0.1\r\n; buy\r\n"
                 "[supplies_start]\r\nb = 10, 0.5\r\na = 10, 0.5\n; lf\n"
                 "[supplies_after_brain]\r\nb = 10, 0.5\r\na = 10, 0.5"},
        {MODEL, "model"},
        {ICONS, "icon sheet"},
        {RECORD_A, "record a"},
        {RECORD_B, "record b"},
        {KEPT_ICONS_B, "player icons"},
    };
}

// Builds the parts both records share; each string must match the bytes in the files exactly, e.g.
// for "a" the block is CR LF CR LF "[a]" CR LF "cost = 2" CR LF.
static ItemRecord record_of(const char* id, const char* numbers_id)
{
    ItemRecord record;
    record.name = id;
    record.id = id;
    record.items_ltx_block = std::string("\r\n\r\n[") + id + "]\r\ncost = " + numbers_id + "\r\n";
    record.string_table_file = TABLE;
    record.string_table_entry = std::string("\t<") + id + "/>\r\n";
    // The lists in another order than in the file: each line is cut from its own list.
    record.trader_lines = {{BARMAN, "[supplies_after_brain]", std::string(id) + " = 10, 0.5"},
                           {BARMAN, "[barman_generic_buy]", std::string(id) + " = 0.3, 0.1"},
                           {BARMAN, "[supplies_start]", std::string(id) + " = 10, 0.5"}};
    return record;
}

static ItemRecord record_a()
{
    ItemRecord record = record_of("a", "2");
    record.how = HOW_COOKED;
    record.string_table_dropped = "\r\n";  // A found the table as the game ships it
    return record;
}

static ItemRecord record_b()
{
    ItemRecord record = record_of("b", "3");
    record.how = HOW_INSTALLED;
    AttachmentRecord model;
    model.relative_path = MODEL;
    model.size = 5;
    model.sha256 = "9372c470eeadd5ecd9c3c74c2b3cb633f8e2f2fad799250a0f70d652b6b825e4";  // "model"
    AttachmentRecord icons;
    icons.relative_path = ICONS;
    icons.size = 10;
    icons.sha256 = "937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d";  // "icon sheet"
    // replaced and the previous_ fields describe the player's sheet kept at KEPT_ICONS_B: "player
    // icons" is 12 bytes, as "icon sheet" is 10 and "model" 5.
    icons.replaced = true;
    icons.previous_size = 12;
    icons.previous_sha256 = "3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee";  // "player icons"
    record.attachments = {model, icons};
    return record;
}

// Removes one item from game as Remove Item would commit it; fails the test on a refusal.
static void remove_item(FileContents& game, const ItemRecord& record, const std::string& record_path)
{
    // Files the removal reads but the game lacks are entered as absent; emplace leaves the files
    // that are present untouched.
    for (const std::string& path : files_read_by_removal(record, record_path)) game.emplace(path, std::nullopt);
    RemovalPlan plan = plan_item_removal(record, record_path, game);
    // An empty changed_file means no refusal; a failed ASSERT returns only from this helper, and
    // the test is marked failed.
    ASSERT_EQ(plan.changed_file, "");
    for (const RemovalChange& change : plan.changes) {
        // A change with bytes writes the file, a change without bytes deletes it.
        if (change.bytes) game[change.relative_path] = *change.bytes;
        else game.erase(change.relative_path);
    }
    // Drops the absent entries again, so the result compares equal to original_game, which lists
    // only files that exist.
    for (auto it = game.begin(); it != game.end();) it = it->second ? std::next(it) : game.erase(it);
}

TEST(item_removal_test, removing_both_items_in_either_order_gives_back_the_original_bytes)
{
    struct {
        const char* name;
        bool b_first;
    } cases[] = {{"newest first", true}, {"oldest first", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FileContents game = game_with_a_and_b();
        // B first undoes the newest addition; the other row removes A while B's lines and entry
        // still sit below and above its own.
        if (row.b_first) remove_item(game, record_b(), RECORD_B);
        remove_item(game, record_a(), RECORD_A);
        if (!row.b_first) remove_item(game, record_b(), RECORD_B);
        EXPECT_EQ(game, original_game());
    }
}

TEST(item_removal_test, removing_the_older_item_leaves_the_newer_one_as_if_added_alone)
{
    FileContents game = game_with_a_and_b();
    remove_item(game, record_a(), RECORD_A);
    EXPECT_EQ(game[ITEMS], "[bread]\r\ncost = 1\r\n\r\n[b]\r\ncost = 3\r\n");
    // The table ends in its closing tag again, so what A's entry dropped after it comes back.
    EXPECT_EQ(game[TABLE], "<string_table>\r\n\t<b/>\r\n</string_table>\r\n");
    // B's lines stay in place, and each header's own ending, the lone LF and the missing one at
    // the end, remains after B's line.
    EXPECT_EQ(game[BARMAN], "[barman_generic_buy]\r\nb = 0.3, 0.1\r\n; buy\r\n"
                            "[supplies_start]\r\nb = 10, 0.5\n; lf\n"
                            "[supplies_after_brain]\r\nb = 10, 0.5");
    EXPECT_EQ(game[ICONS], "icon sheet");
    EXPECT_EQ(game.count(RECORD_A), 0u);
    EXPECT_EQ(game[RECORD_B], "record b");
}

TEST(item_removal_test, removal_puts_back_replaced_files_and_deletes_new_ones_and_the_record)
{
    FileContents game = game_with_a_and_b();
    std::vector<std::string> read = files_read_by_removal(record_b(), RECORD_B);
    // The three configuration files come first, then each attachment, then the kept bytes of the
    // one attachment that replaced a file.
    EXPECT_EQ(read, (std::vector<std::string>{ITEMS, TABLE, BARMAN, MODEL, ICONS, KEPT_ICONS_B}));
    RemovalPlan plan = plan_item_removal(record_b(), RECORD_B, game);
    ASSERT_EQ(plan.changed_file, "");
    // Seven changes: the three configuration files at 0 to 2, then the model deleted, the player's
    // sheet written back, its kept copy deleted and the record deleted.
    ASSERT_EQ(plan.changes.size(), 7u);
    EXPECT_EQ(plan.changes[3].relative_path, MODEL);
    EXPECT_FALSE(plan.changes[3].bytes);
    EXPECT_EQ(plan.changes[4].relative_path, ICONS);
    EXPECT_EQ(plan.changes[4].bytes, std::optional<std::string>("player icons"));
    EXPECT_EQ(plan.changes[5].relative_path, KEPT_ICONS_B);
    EXPECT_FALSE(plan.changes[5].bytes);
    EXPECT_EQ(plan.changes[6].relative_path, RECORD_B);
    EXPECT_FALSE(plan.changes[6].bytes);
}

TEST(item_removal_test, anything_changed_since_refuses_the_whole_removal_naming_the_first_file)
{
    auto edited = [](const std::string& path, const std::string& from, const std::string& to) {
        return [=](FileContents& game) {
            std::string& bytes = *game[path];
            // Replaces the first occurrence of from, so each edit touches one place in the file.
            bytes.replace(bytes.find(from), from.size(), to);
        };
    };
    // An absent entry makes the file count as missing for the plan.
    auto missing = [](const std::string& path) { return [=](FileContents& game) { game[path] = std::nullopt; }; };
    struct {
        const char* name;
        std::function<void(FileContents&)> change;
        const char* refused_at;
    } cases[] = {
        {"edited by hand inside the block", edited(ITEMS, "cost = 3", "cost = 30"), ITEMS},
        {"items.ltx gone", missing(ITEMS), ITEMS},
        {"entry edited", edited(TABLE, "<b/>", "<b />"), TABLE},
        {"line taken out of one list, still in the next", edited(BARMAN, "\r\nb = 10, 0.5\r\na", "\r\na"), BARMAN},
        {"line changed", edited(BARMAN, "b = 0.3, 0.1", "b = 0.3, 0.2"), BARMAN},
        {"icon sheet replaced by another mod since", edited(ICONS, "icon sheet", "icon sheeT"), ICONS},
        {"model deleted", missing(MODEL), MODEL},
        {"kept bytes damaged", edited(KEPT_ICONS_B, "player", "playex"), KEPT_ICONS_B},
        {"kept bytes gone", missing(KEPT_ICONS_B), KEPT_ICONS_B},
        {"the first of two changed files",
         [&](FileContents& game) {
             // ICONS is edited first, but TABLE is checked earlier, so the refusal names TABLE.
             edited(ICONS, "icon", "ICON")(game);
             edited(TABLE, "<b/>", "<B/>")(game);
         },
         TABLE},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FileContents game = game_with_a_and_b();
        row.change(game);
        RemovalPlan plan = plan_item_removal(record_b(), RECORD_B, game);
        EXPECT_EQ(plan.changed_file, row.refused_at);
        // A refusal carries no changes, so nothing is applied in part.
        EXPECT_TRUE(plan.changes.empty());
    }
}
