// Cook again: an item of ours replaced in place, where the game's own sections and a hand-edited
// item are refused, and an item read back from the game into an item file.
#include "cli_run.h"

#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "commands/remove_command.h"
#include "gamedata/item_store.h"
#include "model/item_file.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The six configuration files of a game, by path.
std::map<std::string, std::string> six_files(const TempDirectory& game)
{
    // Keyed by relative path, so one EXPECT_EQ compares every stock file's current bytes and a
    // mismatch shows which path differs.
    std::map<std::string, std::string> files;
    for (const StockGameFile& file : STOCK_GAME_FILES) files[file.relative_path] = game.read(file.relative_path);
    return files;
}

FoodItem named(const std::string& name)
{
    // Only the name differs from Pie, so each copy cooks the same fields under its own section.
    FoodItem item = pie_item();
    item.name = name;
    return item;
}

// Pie with every field a modder changes between two Cooks.
FoodItem changed_pie()
{
    FoodItem item = pie_item();
    item.weight = "0.5";
    item.cost = "55";
    // The CRLF line break means the comparisons also cover a description spanning two lines.
    item.description = "Tastier\r\nand warm";
    item.grid_height = "2";
    item.icon_x = "12";
    item.properties.push_back("eat_satiety = 0.3");
    return item;
}

}  // namespace

// Each new part goes where the old one stood, so Tart cooked after Pie stays after it; the trader
// lines follow the second Cook's choice.
TEST(cook_again_test, replace_leaves_the_files_as_a_first_cook_of_the_changed_item_would)
{
    // Game and expected directories are declared inside the loop, so each pass starts from fresh
    // stock files.
    for (const bool traders_again : {true, false}) {
        SCOPED_TRACE(traders_again ? "traders again" : "no traders the second time");
        TempDirectory game, expected;
        write_stock_game(game);
        write_stock_game(expected);
        ASSERT_TRUE(cook_item_into_game(game.path(), pie_item(), true).succeeded());
        ASSERT_TRUE(cook_item_into_game(game.path(), named("Tart"), true).succeeded());

        const auto before = game.tree();
        // Without the fourth argument, cooking a name already present is refused and the tree
        // stays byte for byte as it was.
        const CommandOutcome refused = cook_item_into_game(game.path(), changed_pie(), true);
        EXPECT_EQ(refused.message, "The name of the Item you are trying to create already exists.");
        expect_same_tree(game.tree(), before);

        // The fourth argument set to true is what lets the same cook replace Pie in place.
        const CommandOutcome replaced = cook_item_into_game(game.path(), changed_pie(), traders_again, true);
        EXPECT_EQ(replaced.message, "Cooking completed.");
        // The expected game cooks the changed Pie first and Tart second, matching the order the
        // replaced game must keep.
        ASSERT_TRUE(cook_item_into_game(expected.path(), changed_pie(), traders_again).succeeded());
        ASSERT_TRUE(cook_item_into_game(expected.path(), named("Tart"), true).succeeded());
        EXPECT_EQ(six_files(game), six_files(expected));
        const std::vector<StoredRecord> records = read_item_records(game.path());
        // Two records, Pie first: the replacement reused Pie's record instead of adding a second
        // one.
        ASSERT_EQ(records.size(), 2u);  // Pie once
        EXPECT_EQ(records[0].record.name, "Pie");

        // Removing both items must give back the stock bytes, so the replacement leaves nothing
        // behind.
        EXPECT_TRUE(remove_item_named(game.path(), "Pie").succeeded());
        EXPECT_TRUE(remove_item_named(game.path(), "Tart").succeeded());
        for (const StockGameFile& file : STOCK_GAME_FILES)
            EXPECT_TRUE(game.read(file.relative_path) == stock_source(file.source)) << file.relative_path;
    }
}

TEST(cook_again_test, the_games_own_sections_and_an_item_edited_by_hand_are_never_replaced)
{
    TempDirectory game;
    write_stock_game(game);
    ASSERT_TRUE(cook_item_into_game(game.path(), pie_item(), true).succeeded());
    const std::string items = "\\gamedata\\config\\misc\\items.ltx";
    std::string edited = game.read(items);
    // rfind finds the last match, which lies in Pie's block after the game's own entries; 16 is
    // the length of "inv_weight = 0.4".
    edited.replace(edited.rfind("inv_weight = 0.4"), 16, "inv_weight = 0.6");  // inside Pie's block
    game.write(items, edited);

    const auto before = game.tree();
    // One row per refusal: a name that is already a game section, and Pie after its block was
    // edited by hand.
    const struct {
        const char* name;
        FoodItem item;
        std::string message;
    } rows[] = {
        {"a section of the game", named("Vodka"), "The name of the Item you are trying to create already exists."},
        {"an item of ours edited by hand", changed_pie(),
         "'Pie' cannot be removed automatically: '" + game.file(items) +
             "' was changed after it was added. Nothing was changed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Replacement is asked for here, yet both rows are refused and leave the tree untouched.
        EXPECT_EQ(cook_item_into_game(game.path(), row.item, true, true).message, row.message);
        expect_same_tree(game.tree(), before);
    }
}

TEST(cook_again_test, item_from_game_writes_the_item_as_the_game_holds_it)
{
    TempDirectory game, files;
    write_stock_game(game);
    FoodItem cooked = changed_pie();
    // Characters such as &, <, > and % check that the description comes back unchanged through the
    // item file.
    cooked.description = "Fish & chips <hot>, 100% sure";
    files.write("/pie.item", "");
    std::string message;
    ASSERT_TRUE(save_item_file(files.file("/pie.item"), cooked, message)) << message;
    ASSERT_EQ(cli({"cook", files.file("/pie.item"), "--traders", "--game", game.path()}).status, 0);
    FoodItem installed = named("Seed Cake");
    // The length arguments keep the embedded '\0' in both strings; the one-argument constructor
    // would stop at it.
    const std::string model("OGF\0seed", 8), hud_model("OGF\0hud", 7);
    installed.model = "food\\seed.ogf";
    ASSERT_TRUE(install_package_into_game(game.path(), build_package(installed, "me", "", "bob", {&model, &hud_model}))
                    .succeeded());

    for (const FoodItem& item : {cooked, installed}) {
        SCOPED_TRACE(item.name);
        // For Pie this yields the pie-back.item file that the later replace step cooks.
        const std::string out = files.file("/" + item_id_of(item.name) + "-back.item");
        const CliRun run = cli({"item-from-game", item.name, "--out", out, "--game", game.path()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        FoodItem back;
        ASSERT_TRUE(load_item_file(out, back, message)) << message;
        // Both the cooked and the installed item must read back with exactly the fields they went
        // in with.
        EXPECT_EQ(item_fields(back), item_fields(item));
    }

    // The item file cooked again in place after the installed item went in: not a byte changes.
    const auto six = six_files(game);
    // Cooking the read-back file with --replace after the install must leave all six files as they
    // were.
    const CliRun again = cli({"cook", files.file("/pie-back.item"), "--traders", "--replace", "--game", game.path()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(six_files(game), six);

    const CliRun unknown = cli({"item-from-game", "Cake", "--out", files.file("/cake.item"), "--game", game.path()});
    // An unknown name gives status 1 and a message, and no output file is written.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "No item named 'Cake' was cooked or installed into this game by Simmerlok "
                           "(simmerlok-cli list shows the ones that were).\n");
    EXPECT_FALSE(files.exists("/cake.item"));

    // Edited by hand: the fields as the game has them, and the file named.
    const std::string items = "\\gamedata\\config\\misc\\items.ltx";
    std::string text = game.read(items);
    // "cost = 55" comes from changed_pie and is 9 characters long; only Pie's cost changes.
    text.replace(text.find("cost = 55"), 9, "cost = 60");
    game.write(items, text);
    const CliRun edited = cli({"item-from-game", "Pie", "--out", files.file("/edited.item"), "--game", game.path()});
    // A hand edit does not fail the command: status 0, with a warning naming the changed file.
    EXPECT_EQ(edited.status, 0);
    EXPECT_EQ(edited.err, "'" + game.file(items) + "' was changed after the item went in: the item file holds what "
                                                    "the game has now.\n");
    FoodItem back;
    ASSERT_TRUE(load_item_file(files.file("/edited.item"), back, message)) << message;
    // The expected item is the cooked one with the hand-edited cost of 60.
    FoodItem now = cooked;
    now.cost = "60";
    EXPECT_EQ(item_fields(back), item_fields(now));
}

TEST(cook_again_test, an_installed_item_cooked_again_keeps_its_files_until_remove_puts_them_back)
{
    TempDirectory game;
    write_stock_game(game);
    // A file of the player's already sits at the model path, so the install overwrites it and
    // remove must restore it.
    game.write("\\gamedata\\meshes\\food\\seed.ogf", "player's model");
    FoodItem seed = named("Seed Cake");
    seed.model = "food\\seed.ogf";
    const std::string model("OGF\0seed", 8), hud_model("OGF\0hud", 7);
    ASSERT_TRUE(install_package_into_game(game.path(), build_package(seed, "me", "", "bob", {&model, &hud_model})).succeeded());

    seed.cost = "99";
    // Cooking again with replace and no traders keeps the package's model in place, not the
    // player's file.
    EXPECT_EQ(cook_item_into_game(game.path(), seed, false, true).message, "Cooking completed.");
    EXPECT_EQ(game.read("\\gamedata\\meshes\\food\\seed.ogf"), model);
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\items.ltx").find("cost = 99"), std::string::npos);

    EXPECT_TRUE(remove_item_named(game.path(), "Seed Cake").succeeded());
    // Remove restores the player's model and deletes the hud model, which did not exist before the
    // install.
    EXPECT_EQ(game.read("\\gamedata\\meshes\\food\\seed.ogf"), "player's model");
    EXPECT_FALSE(game.exists("\\gamedata\\meshes\\food\\seed_hud.ogf"));
    for (const StockGameFile& file : STOCK_GAME_FILES)
        EXPECT_TRUE(game.read(file.relative_path) == stock_source(file.source)) << file.relative_path;
}
