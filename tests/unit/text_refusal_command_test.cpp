// Cook and Install on items whose text would break the game's files: each core command refuses with
// the shared text before anything is written, and the game directory stays as it was.
#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "test_support.h"

#include <functional>

// Game-relative paths written into each fresh game, matched by index with STOCK_NAMES. The write
// loop's i + 1 bound leaves out the last entry, the string table.
static const char* const CONFIGURATION_FILES[] = {
    "\\gamedata\\config\\misc\\trade_barman.ltx", "\\gamedata\\config\\misc\\trade_ecolog.ltx",
    "\\gamedata\\config\\misc\\trade_freedom.ltx", "\\gamedata\\config\\misc\\trade_dolg.ltx",
    "\\gamedata\\config\\misc\\items.ltx",        "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml",
};
// stock_source names for the path at the same index in CONFIGURATION_FILES; both arrays must keep
// the same length and order.
static const char* const STOCK_NAMES[] = {"trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx",
                                          "trade_dolg.ltx",   "items.ltx",        "string_table_enc_equipment.xml"};

// Each row spoils one field of a valid item. Cook (where the row gives a refusal) and then Install
// run on a fresh game, and each must fail with the row's exact text and leave the tree, read-only
// states included, exactly as it was.
TEST(text_refusal_command_test, cook_and_install_refuse_before_anything_is_written)
{
    struct {
        const char* name;
        std::function<void(FoodItem&)> change;
        // True only in the rows that change the model path; the package then carries model and HUD
        // model data.
        bool with_models;
        const char* cook_refusal;  // nullptr: Cook writes no model file, so the path is no concern of it
        const char* install_refusal;
    } cases[] = {
        {"name that closes the section header", [](FoodItem& item) { item.name = "bread];"; }, false,
         "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
         "Please change the name.",
         "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
         "Nothing was installed."},
        {"line break in the name", [](FoodItem& item) { item.name = "Tasty\r\n[bread]"; }, false,
         "The item name cannot be used: the game's configuration files cannot hold a line break in it. "
         "Please change the name.",
         "The item name cannot be used: the game's configuration files cannot hold a line break in it. "
         "Nothing was installed."},
        {"control character in the name (0x1B in a package is its stand-in for 0xF2)", [](FoodItem& item) { item.name = "Tasty\x07"; }, false,
         "The item name cannot be used: the game's configuration files cannot hold a control character in it. "
         "Please change the name.",
         "The item name cannot be used: the game's configuration files cannot hold a control character in it. "
         "Nothing was installed."},
        {"property line with CR LF and a header",
         [](FoodItem& item) { item.properties.push_back("eat_power = 0.1\r\n[bread]"); }, false,
         "The form holds text that would break the game's configuration files (property line). Please correct it.",
         "The package holds text that would break the game's configuration files (property line). "
         "Nothing was installed."},
        {"line break in the model path", [](FoodItem& item) { item.model = "food\\pie.ogf\n[medkit]"; }, true,
         "The form holds text that would break the game's configuration files (model path). Please correct it.",
         "The package holds text that would break the game's configuration files (model path). "
         "Nothing was installed."},
        {"control character in the description", [](FoodItem& item) { item.description = "Tasty\x07"; }, false,
         "The form holds text that would break the game's configuration files (description). Please correct it.",
         "The package holds text that would break the game's configuration files (description). "
         "Nothing was installed."},
        {"device name as model path", [](FoodItem& item) { item.model = "food\\con.ogf"; }, true, nullptr,
         "The package's model path is not a valid file name on Windows: 'food\\con.ogf'. Nothing was installed."},
        {"trailing dot in the model path", [](FoodItem& item) { item.model = "food\\pie.ogf."; }, true, nullptr,
         "The package's model path is not a valid file name on Windows: 'food\\pie.ogf.'. Nothing was installed."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh item per row, so only this row's change differs from a valid item.
        FoodItem item = pie_item();
        row.change(item);
        // A new game per row, so nothing a failing row leaves behind can alter the next row's
        // tree.
        TempDirectory game;
        // The string table is missing: a Cook that went on would restore it from the stock copy.
        for (size_t i = 0; i + 1 < std::size(CONFIGURATION_FILES); ++i)
            game.write(CONFIGURATION_FILES[i], stock_source(STOCK_NAMES[i]));
        // An existing model at the path the valid pie names, so a refusal that still wrote the
        // model would show up as changed bytes.
        game.write("\\gamedata\\meshes\\food\\pie.ogf", "player's model");
        // Both comparisons below use this snapshot, taken before any command runs.
        const auto before = game.tree();

        if (row.cook_refusal) {
            const CommandOutcome cooked = cook_item_into_game(game.path(), item, true);
            EXPECT_FALSE(cooked.succeeded());
            EXPECT_EQ(cooked.message, row.cook_refusal);
            EXPECT_EQ(game.tree(), before);
        }

        // The length 7 is given because each literal holds a zero byte, where the const char*
        // constructor would stop.
        const std::string model("OGF\0pie", 7), hud_model("OGF\0hud", 7);
        PackageAttachments attachments;
        if (row.with_models) attachments = {&model, &hud_model, nullptr};
        // Install runs on the same game after Cook; the comparison above has already required Cook
        // to leave it unchanged.
        const CommandOutcome installed =
            install_package_into_game(game.path(), build_package(item, "me", "none", "bob", attachments));
        EXPECT_FALSE(installed.succeeded());
        EXPECT_EQ(installed.message, row.install_refusal);
        EXPECT_EQ(game.tree(), before);
    }
}
