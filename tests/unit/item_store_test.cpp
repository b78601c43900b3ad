#include "commands/remove_command.h"

#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "gamedata/string_table.h"
#include "gamedata/traders.h"
#include "package/package_format.h"

#include "commit_stop.h"
#include "stock_source.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const ICONS = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
static const char* const RECORD = "\\gamedata\\simmerlok\\items\\b-3e23e8160039.ltx";
static const char* const KEPT_ICONS = "\\gamedata\\simmerlok\\items\\b-3e23e8160039.previous1";

// Item b, installed with an icon sheet ("icon sheet") that replaced the player's ("player icons").
static const char* const RECORD_TEXT =
    "[item]\r\nname = B\r\nid = b\r\nwhen = 2026-12-12 10:00:00\r\nhow = installed\r\n"
    "[items_ltx]\r\n|\r\n|[b]\r\n|\r\n"
    "[attachment_1]\r\nfile = \\gamedata\\textures\\ui\\ui_icon_equipment.dds\r\nsize = 10\r\n"
    "sha256 = 937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d\r\n"
    "previous_size = 12\r\nprevious_sha256 = 3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee\r\n";

static void write_game_with_b(const TempDirectory& game)
{
    game.write(ITEMS, "[bread]\r\n[b]\r\n");
    game.write(ICONS, "icon sheet");
    game.write(RECORD, RECORD_TEXT);
    game.write(KEPT_ICONS, "player icons");
}

TEST(item_store_test, records_are_read_newest_first_and_damaged_ones_left_out)
{
    TempDirectory game;
    game.write("\\gamedata\\simmerlok\\items\\old.ltx", "[item]\r\nname = Old\r\nid = old\r\nwhen = 2026-01-01 00:00:00\r\nhow = cooked\r\n");
    game.write("\\gamedata\\simmerlok\\items\\new.ltx", "[item]\r\nname = New\r\nid = new\r\nwhen = 2026-02-01 00:00:00\r\nhow = installed\r\n");
    game.write("\\gamedata\\simmerlok\\items\\damaged.ltx", "[item]\r\nname = Damaged\r\n");
    game.write("\\gamedata\\simmerlok\\items\\new.previous1", "[item]\r\nname = Bytes\r\nid = x\r\nwhen = 2027-01-01 00:00:00\r\nhow = cooked\r\n");
    // Two of one second: Zest was made after Apple.
    game.write("\\gamedata\\simmerlok\\items\\zest.ltx", "[item]\r\nname = Zest\r\nid = zest\r\nwhen = 2026-03-01 00:00:00\r\norder = 8\r\nhow = cooked\r\n");
    game.write("\\gamedata\\simmerlok\\items\\apple.ltx", "[item]\r\nname = Apple\r\nid = apple\r\nwhen = 2026-03-01 00:00:00\r\norder = 7\r\nhow = cooked\r\n");
    game.write("\\gamedata\\simmerlok\\items\\bad.ltx", "[item]\r\nname = Bad\r\nid = bad\r\nwhen = 2026-03-01 00:00:00\r\norder = x\r\nhow = cooked\r\n");
    std::vector<StoredRecord> records = read_item_records(game.path());
    std::vector<std::string> names;
    for (const StoredRecord& stored : records) names.push_back(stored.record.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zest", "Apple", "New", "Old"}));
    EXPECT_EQ(records[2].relative_path, "\\gamedata\\simmerlok\\items\\new.ltx");
    EXPECT_EQ(new_item_record(game.path(), pie_item(), HOW_COOKED).order, 9u);  // after every record
    EXPECT_TRUE(read_item_records(TempDirectory().path()).empty());  // no store yet
}

TEST(item_store_test, removal_commits_every_file_and_takes_the_record_away)
{
    TempDirectory game;
    write_game_with_b(game);
    std::vector<StoredRecord> records = read_item_records(game.path());
    ASSERT_EQ(records.size(), 1u);
    CommandOutcome outcome = remove_stored_item(game.path(), records[0]);
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(outcome.message, "'B' was removed.");
    EXPECT_EQ(game.read(ITEMS), "[bread]");
    EXPECT_EQ(game.read(ICONS), "player icons");
    EXPECT_EQ(game.listing("\\gamedata\\simmerlok\\items"), "");
}

TEST(item_store_test, refused_or_failed_removal_changes_nothing_and_says_why)
{
    struct {
        const char* name;
        std::function<void(const TempDirectory&)> change;
        std::string before_path, after_path;  // the message around items.ltx's full path
    } cases[] = {
        {"block edited by hand", [](const TempDirectory& game) { game.write(ITEMS, "[bread]\r\n[b] ; mine\r\n"); },
         "'B' cannot be removed automatically: '", "' was changed after it was added. Nothing was changed."},
        {"items.ltx read-only", [](const TempDirectory& game) { game.set_read_only(ITEMS, true); },
         "'B' was not removed: '", "' could not be written (it is read-only). Nothing was changed."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory game;
        write_game_with_b(game);
        row.change(game);
        const auto before = game.tree();
        CommandOutcome outcome = remove_stored_item(game.path(), read_item_records(game.path()).at(0));
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.message, row.before_path + game.file(ITEMS) + row.after_path);
        EXPECT_EQ(game.tree(), before);
    }
}

TEST(item_store_test, string_table_entry_and_dropped_tail_are_what_the_insertion_reports)
{
    static const std::string ENTRY = "\t<string id=\"enc_equipment_food_s\">\r\n\t\t<text></text>\r\n\t</string>\r\n";
    struct {
        const char* name;
        std::string before;
        bool recorded;
        std::string dropped;
    } cases[] = {
        {"as shipped", "<string_table>\r\n</string_table>\r\n", true, "\r\n"},
        {"closing tag in a comment first", "<!-- </string_table> -->\r\n</string_table>", true, ""},
        {"no closing tag", "<string_table>\r\n", false, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string table = row.before;
        std::optional<StringTableInsertion> insertion = append_string_table_entry(table, "s", "");
        ASSERT_EQ(insertion.has_value(), row.recorded);
        if (!insertion) continue;
        EXPECT_EQ(insertion->entry, ENTRY);
        EXPECT_EQ(insertion->dropped, row.dropped);
        // What Remove Item puts back from the record gives the table as it was.
        const size_t entry_at = table.rfind(ENTRY);
        EXPECT_EQ(table.substr(0, entry_at) + "</string_table>" + insertion->dropped, row.before);
    }
}

TEST(item_store_test, store_keeps_the_first_original_the_record_and_the_replaced_bytes)
{
    TempDirectory game;
    game.write(ITEMS, "[bread]\r\n");
    game.write(ICONS, "player icons");
    auto add_item = [&](const std::string& name, const std::string& icon_sheet) {
        FoodItem item = pie_item();
        item.name = name;
        ItemRecord record = new_item_record(game.path(), item, HOW_INSTALLED);
        FilePlan plan;
        plan_write(plan, game.file(ITEMS), game.read(ITEMS) + record.items_ltx_block);
        plan_write(plan, game.file(ICONS), icon_sheet);
        const std::vector<AttachmentFile> icons = {{ICONS, std::make_shared<FileDigest>(digest_of(icon_sheet))}};
        ASSERT_FALSE(plan_item_store(plan, game.path(), record, icons, {{ITEMS, nullptr}}));
        ASSERT_FALSE(commit_plan(game.path(), plan));
    };
    add_item("B", "icon sheet");
    add_item("C", "C's sheet");
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\originals\\items.ltx"), "[bread]\r\n");  // not overwritten by C
    EXPECT_EQ(game.read(KEPT_ICONS), "player icons");
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\items\\c-2e7d2c03a950.previous1"), "icon sheet");

    std::vector<StoredRecord> records = read_item_records(game.path());
    ASSERT_EQ(records.size(), 2u);
    const StoredRecord& b = records[0].record.name == "B" ? records[0] : records[1];
    EXPECT_EQ(b.relative_path, RECORD);
    EXPECT_EQ(b.record.how, "installed");
    EXPECT_EQ(b.record.when.size(), 19u);
    ASSERT_EQ(b.record.attachments.size(), 1u);
    EXPECT_EQ(b.record.attachments[0].sha256, "937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d");
    EXPECT_EQ(b.record.attachments[0].previous_sha256,
              "3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee");

    // Reset takes the records away and keeps the replaced bytes: B added again must not overwrite them.
    std::remove(game.file(RECORD).c_str());
    add_item("B", "B's new sheet");
    EXPECT_EQ(game.read(KEPT_ICONS), "player icons");
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\items\\b-3e23e8160039-2.previous1"), "C's sheet");
}

TEST(item_store_test, trader_lines_are_recorded_for_the_lists_they_went_into)
{
    // Barman's buy list and after-brain supplies are there; the other lists are missing, and an
    // item line that stood in the file before is not the insertion's.
    const std::string barman = "[barman_generic_buy]\r\n; buy\r\n"
                               "[supplies_after_brain]\r\npie = 10, 0.5\r\n";
    const TradeFileWithItem barman_edit =
        trade_file_with_item(barman, "\\gamedata\\config\\misc\\trade_barman.ltx", "Pie");
    ASSERT_EQ(barman_edit.lines.size(), 2u);
    EXPECT_EQ(barman_edit.lines[0].list, "[barman_generic_buy]");
    EXPECT_EQ(barman_edit.lines[0].line, "pie = 0.3, 0.1");
    EXPECT_EQ(barman_edit.lines[1].list, "[supplies_after_brain]");
    EXPECT_EQ(barman_edit.lines[1].relative_path, "\\gamedata\\config\\misc\\trade_barman.ltx");
    EXPECT_TRUE(trade_file_with_item("[other]", "\\gamedata\\config\\misc\\trade_dolg.ltx", "Pie").lines.empty());
}

// The record gives each attachment as the commit wrote it, its digest taken on the way, and the file
// it replaced; a record planned before its attachments would name digests not yet taken, and stops
// the commit instead.
TEST(item_store_test, attachments_are_recorded_as_written_with_the_bytes_they_replace)
{
    TempDirectory game;
    game.make_directory("\\gamedata\\meshes\\food");
    game.write(ICONS, "player icons");
    const auto before = game.tree();
    FoodItem b = pie_item();
    b.name = "B";
    for (bool attachments_first : {false, true}) {
        SCOPED_TRACE(attachments_first);
        FilePlan plan, attachment_writes;
        std::vector<AttachmentFile> attachments;
        // Literals: the commit reads the bytes after this loop.
        for (const auto& [path, bytes] :
             {std::pair<const char*, const char*>{"\\gamedata\\meshes\\food\\b.ogf", "model"}, {ICONS, "icon sheet"}}) {
            auto written = std::make_shared<FileDigest>();
            plan_write_pieces(attachment_writes, game.file(path), digesting_source(bytes_source(bytes), written));
            attachments.push_back({path, written});
        }
        if (attachments_first) plan.changes = attachment_writes.changes;
        ASSERT_FALSE(plan_item_store(plan, game.path(), new_item_record(game.path(), b, HOW_INSTALLED), attachments, {}));
        if (!attachments_first) {
            plan.changes.insert(plan.changes.end(), attachment_writes.changes.begin(), attachment_writes.changes.end());
            std::optional<FileFailure> failure = commit_plan(game.path(), plan);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->path, game.file(RECORD));
            EXPECT_EQ(game.tree(), before);
            continue;
        }
        ASSERT_FALSE(commit_plan(game.path(), plan));
        std::vector<StoredRecord> records = read_item_records(game.path());
        ASSERT_EQ(records.size(), 1u);
        const ItemRecord& record = records[0].record;
        ASSERT_EQ(record.attachments.size(), 2u);
        EXPECT_EQ(record.attachments[0].relative_path, "\\gamedata\\meshes\\food\\b.ogf");
        EXPECT_EQ(record.attachments[0].size, 5u);
        EXPECT_EQ(record.attachments[0].sha256, "9372c470eeadd5ecd9c3c74c2b3cb633f8e2f2fad799250a0f70d652b6b825e4");
        EXPECT_FALSE(record.attachments[0].replaced);
        EXPECT_EQ(record.attachments[1].relative_path, ICONS);
        EXPECT_EQ(record.attachments[1].sha256, "937ffeca19b7e448669ab203846c23f9550334e9a9beec762fadfb348ed8544d");
        EXPECT_TRUE(record.attachments[1].replaced);
        EXPECT_EQ(record.attachments[1].previous_size, 12u);
        EXPECT_EQ(record.attachments[1].previous_sha256, "3ada35753e5a8e9b5569c235b05a36813f9ff4370090ea5848e182f7492aa0ee");
        EXPECT_EQ(game.read("\\gamedata\\simmerlok\\items\\b-3e23e8160039.previous2"), "player icons");
    }
}

// The whole chain on the stand-in files of a demo directory: Cook twice, then Remove both.
TEST(item_store_test, cooked_items_are_recorded_and_removed_to_the_last_byte)
{
    TempDirectory game;
    FoodItem pie = pie_item(), tart = pie_item();
    tart.name = "Tart";
    ASSERT_TRUE(cook_item_into_game(game.path(), pie, false).succeeded());  // restores the six stock files first
    const auto after_first = game.tree();
    ASSERT_TRUE(cook_item_into_game(game.path(), tart, true).succeeded());
    // Each file's bytes before its first item: the stock copy the first Cook restored.
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\originals\\items.ltx"), stock_source("items.ltx"));
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\originals\\trade_dolg.ltx"), stock_source("trade_dolg.ltx"));

    std::vector<StoredRecord> records = read_item_records(game.path());
    ASSERT_EQ(records.size(), 2u);
    const StoredRecord& tart_record = records[0].record.name == "Tart" ? records[0] : records[1];
    EXPECT_EQ(tart_record.record.how, "cooked");
    EXPECT_EQ(tart_record.record.trader_lines.size(), 24u);
    EXPECT_TRUE(remove_stored_item(game.path(), tart_record).succeeded());
    EXPECT_TRUE(game.tree() == after_first);  // the first Cook already kept all six, as it restored them
}

static const char* const INSTALL_GAME_VARIABLE = "SIMMERLOK_TEST_GAME";

// Run only inside run_test_in_new_process: installs Pie with a model pair and an icon sheet into the
// game directory it is given.
TEST(item_store_child, install_pie)
{
    const char* game = std::getenv(INSTALL_GAME_VARIABLE);
    if (game == nullptr) GTEST_SKIP() << "runs only as the child of install_moves_the_players_files_into_the_store";
    const std::string model = "model", hud_model = "hud model", icon_sheet = "pie's icons";
    const std::string package = build_package(pie_item(), "me", "none", "bob", {&model, &hud_model, &icon_sheet});
    EXPECT_TRUE(install_package_into_game(game, package).succeeded());
}

// The store's copies of the configuration files and of the replaced icon sheet are the player's files
// themselves, renamed by the commit: cut after any rename, recovery gives the game back whole.
TEST(item_store_test, install_moves_the_players_files_into_the_store_and_a_cut_install_puts_them_back)
{
    for (int k = 1;; ++k) {
        SCOPED_TRACE("stopped after rename " + std::to_string(k));
        TempDirectory game;
        write_stock_game(game);
        game.write(ICONS, "player icons");
        const auto before = game.tree();
        const int code = run_test_in_new_process(
            "item_store_child.install_pie", {{INSTALL_GAME_VARIABLE, game.path()}, {STOP_AFTER_MOVE_VARIABLE, std::to_string(k)}});
        if (code == 3) {
            ASSERT_FALSE(recover_interrupted_commit(game.path()));
            ASSERT_EQ(game.tree(), before);
            continue;
        }
        ASSERT_EQ(code, 0);  // never stopped: every rename done
        // Six files and the icon sheet set aside and replaced, two models and the record moved in.
        EXPECT_EQ(k, 18);
        for (const char* name : {"trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx", "trade_dolg.ltx",
                                 "items.ltx", "string_table_enc_equipment.xml"})
            EXPECT_EQ(game.read(std::string("\\gamedata\\simmerlok\\originals\\") + name), stock_source(name)) << name;
        EXPECT_EQ(game.read("\\gamedata\\simmerlok\\items\\pie-558211ed72b2.previous3"), "player icons");
        EXPECT_EQ(game.read(ICONS), "pie's icons");
        EXPECT_EQ(game.listing("\\gamedata\\config\\misc"),
                  "items.ltx trade_barman.ltx trade_dolg.ltx trade_ecolog.ltx trade_freedom.ltx ");
        EXPECT_FALSE(game.exists(JOURNAL_FILE));
        break;
    }
}

// A model path typed with "/" names the same file as with "\\": the player's model it replaces is kept
// in the store all the same (the store once looked for the change by the path with backslashes, and
// on Windows missed it), and Remove Item puts it back.
TEST(item_store_test, replaced_model_is_kept_whatever_separator_the_model_path_uses)
{
    TempDirectory game;
    write_stock_game(game);
    game.write("\\gamedata\\meshes\\food\\pie.ogf", "player model");
    FoodItem pie = pie_item();
    pie.model = "food/pie.ogf";
    const std::string model = "model", hud_model = "hud model";
    const std::string package = build_package(pie, "me", "none", "bob", {&model, &hud_model, nullptr});

    const CommandOutcome outcome = install_package_into_game(game.path(), package);
    ASSERT_TRUE(outcome.succeeded()) << outcome.message;
    EXPECT_EQ(game.read("\\gamedata\\meshes\\food\\pie.ogf"), "model");
    const std::vector<StoredRecord> records = read_item_records(game.path());
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].record.attachments.size(), 2u);
    EXPECT_EQ(records[0].record.attachments[0].relative_path, "\\gamedata\\meshes\\food\\pie.ogf");
    ASSERT_TRUE(remove_stored_item(game.path(), records[0]).succeeded());
    EXPECT_EQ(game.read("\\gamedata\\meshes\\food\\pie.ogf"), "player model");
}

#ifndef _WIN32
// A rename cannot cross volumes: with the store on another file system (here through a symbolic
// link to tmpfs), Install keeps copies of the player's files there instead.
TEST(item_store_test, store_on_another_volume_gets_copies_of_the_players_files)
{
    char other[] = "/dev/shm/smk-store-XXXXXX";
    if (mkdtemp(other) == nullptr) GTEST_SKIP() << "no /dev/shm to hold the store";
    TempDirectory game;
    write_stock_game(game);
    game.write(ICONS, "player icons");
    std::filesystem::create_directory_symlink(other, game.file("\\gamedata\\simmerlok"));
    const std::string model = "model", hud_model = "hud model", icon_sheet = "pie's icons";
    const std::string package = build_package(pie_item(), "me", "none", "bob", {&model, &hud_model, &icon_sheet});

    const CommandOutcome outcome = install_package_into_game(game.path(), package);
    EXPECT_TRUE(outcome.succeeded()) << outcome.message;
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\originals\\items.ltx"), stock_source("items.ltx"));
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\originals\\trade_dolg.ltx"), stock_source("trade_dolg.ltx"));
    EXPECT_EQ(game.read("\\gamedata\\simmerlok\\items\\pie-558211ed72b2.previous3"), "player icons");
    EXPECT_EQ(game.read(ICONS), "pie's icons");
    std::filesystem::remove_all(other);
}
#endif
