// The game's language as localization.ltx sets it, and the commands on a game whose text is Russian:
// each touches text\rus only, and a setting that cannot be used is refused with nothing written.
#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "commands/recovery_commands.h"
#include "commands/remove_command.h"
#include "gamedata/game_language.h"
#include "gamedata/stock_files.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

TEST(game_language_test, language_is_read_from_the_string_table_section)
{
    // Only the language key of [string_table] counts, and the section matches in any case. ';' and
    // '//' end the value, blanks around it are trimmed, and a later line wins. An empty value
    // gives an empty string, which differs from having no setting at all (nullopt).
    struct {
        const char* name;
        const char* ltx;
        std::optional<std::string> language;
    } cases[] = {
        {"the game's own file", "[string_table]\r\nlanguage        = rus\r\nfont_prefix     = _cent\r\n", "rus"},
        {"comment, blanks and tabs around the value", "[string_table]\n  language =\t ger ; German  \n", "ger"},
        {"a // comment", "[string_table]\nlanguage = pol// Polish\n", "pol"},
        {"section in another case, no blanks", "[String_Table]\nlanguage=pol", "pol"},
        {"a section with a parent", "; head\r\n[string_table]:base ; text\r\nlanguage = ukr\r\n", "ukr"},
        {"a later line wins", "[string_table]\nlanguage = eng\nlanguage = rus\n", "rus"},
        {"the key of another section", "[other]\nlanguage = rus\n[string_table]\nfont_prefix = _cent\n", std::nullopt},
        {"commented out", "[string_table]\n;language = rus\n", std::nullopt},
        {"an empty value", "[string_table]\nlanguage = ; none\n", ""},
        {"the key alone", "[string_table]\nlanguage\n", ""},
        {"no file text", "", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(localization_language(row.ltx), row.language);
    }

    // Letters, digits and underscores up to 16 characters are plain. Empty text, 17 characters,
    // '..', a backslash, a blank, or the escaped bytes of the last row are not.
    struct {
        const char* language;
        bool plain;
    } names[] = {
        {"eng", true}, {"rus", true}, {"en_US2", true}, {"abcdefghijklmnop", true}, {"", false},
        {"abcdefghijklmnopq", false}, {"..", false}, {"a\\b", false}, {"a b", false}, {"\xF0\xF3\xF1", false},
    };
    for (const auto& row : names) {
        SCOPED_TRACE(row.language);
        EXPECT_EQ(is_plain_language(row.language), row.plain);
    }
}

TEST(game_language_test, no_file_or_no_setting_is_english_and_a_bad_value_is_refused_naming_the_file)
{
    // A missing file and a file without the language key both give eng.
    EXPECT_EQ(language_of(std::nullopt, "C:\\Game\\gamedata\\config\\localization.ltx").name, "eng");
    EXPECT_EQ(language_of(std::string("[string_table]\r\nfiles = st_items\r\n"), "x").name, "eng");
    const GameLanguage russian = language_of(std::string("[string_table]\r\nlanguage = rus\r\n"), "x");
    EXPECT_EQ(russian.name, "rus");
    EXPECT_FALSE(russian.refusal);
    // The refusal quotes the path it was given and the raw value as written.
    const GameLanguage bad = language_of(std::string("[string_table]\r\nlanguage = ..\\eng\r\n"),
                                         "C:\\Game\\gamedata\\config\\localization.ltx");
    ASSERT_TRUE(bad.refusal);
    EXPECT_EQ(*bad.refusal, "The game's language setting in 'C:\\Game\\gamedata\\config\\localization.ltx' cannot be "
                            "used: '..\\eng'. Nothing was changed.");
}

TEST(game_language_test, string_table_paths_tell_their_language)
{
    // string_table_language returns the folder name only for the enc_equipment table directly
    // under text\<folder>. A '..' folder, no folder, another file name or another directory all
    // give nothing.
    EXPECT_EQ(string_table_path("rus"), "\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml");
    EXPECT_EQ(string_table_language(string_table_path("rus")), "rus");
    EXPECT_FALSE(string_table_language("\\gamedata\\config\\text\\..\\string_table_enc_equipment.xml"));
    EXPECT_FALSE(string_table_language("\\gamedata\\config\\text\\string_table_enc_equipment.xml"));
    EXPECT_FALSE(string_table_language("\\gamedata\\config\\text\\rus\\st_items.xml"));
    EXPECT_FALSE(string_table_language("\\gamedata\\config\\misc\\items.ltx"));
}

namespace {

const char* const RUSSIAN_LOCALIZATION = "[string_table]\r\nlanguage        = rus ; Russian\r\nfont_prefix     = _cent\r\n";
const std::string ENG_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
const std::string RUS_TABLE = "\\gamedata\\config\\text\\rus\\string_table_enc_equipment.xml";

// The Russian game's own string table: the stock one with a Russian line, so it differs from English.
std::string russian_table()
{
    std::string table = stock_source("string_table_enc_equipment.xml");
    const std::string root = "<string_table>";
    // A comment line is inserted right after the opening tag, so this table's bytes differ from
    // the stock English one and any write to it shows.
    return table.insert(table.find(root) + root.size(), "\r\n\t<!-- \xF0\xF3\xF1\xF1\xEA\xE8\xE9 -->");
}

// A Russian game: the five other configuration files, both string tables and localization.ltx,
// loose or only in gamedata.db0.
void write_russian_game(const TempDirectory& game, bool archived)
{
    // localization.ltx and the Russian table come first, then every stock game file with its stock
    // bytes.
    std::vector<std::pair<std::string, std::string>> files = {
        {"\\gamedata\\config\\localization.ltx", RUSSIAN_LOCALIZATION}, {RUS_TABLE, russian_table()}};
    for (const StockGameFile& file : STOCK_GAME_FILES) files.push_back({file.relative_path, stock_source(file.source)});
    if (archived) {
        std::vector<ArchiveMember> members;
        for (const auto& [path, bytes] : files)
            members.push_back(compressed_member(path.substr(std::string("\\gamedata\\").size()), bytes));
        game.write("\\gamedata.db0", game_archive_bytes(members, TableCoding::worldwide));
    } else {
        for (const auto& [path, bytes] : files) game.write(path, bytes);
    }
    // fsgame.ltx is present here, unlike the demo directory in a later test, which lacks it and so
    // may receive stock copies.
    game.write("\\fsgame.ltx", "$game_data$ = false| true| $fs_root$| gamedata\\\r\n");
}

std::string bun_package()
{
    // A second item with another name, installed from a built package rather than cooked.
    FoodItem bun = pie_item();
    bun.name = "Tasty Bun";
    return build_package(bun, "me", "example.org", "bob", {});
}

}  // namespace

TEST(game_language_test, every_command_on_a_russian_game_touches_its_russian_table_only)
{
    for (const bool archived : {false, true}) {
        SCOPED_TRACE(archived ? "only in an archive" : "loose");
        TempDirectory game;
        write_russian_game(game, archived);
        // The archive and any loose English table are kept, so each step can check they were left
        // as they were.
        const std::string archive_before = archived ? game.read("\\gamedata.db0") : std::string();
        const bool eng_loose = game.exists(ENG_TABLE);
        const std::string eng_before = eng_loose ? game.read(ENG_TABLE) : std::string();
        // Run after each step: the English table is still present or absent as before, with the
        // same bytes; no backup of it exists under originals; and an archived game's gamedata.db0
        // is unchanged.
        auto expect_english_untouched = [&] {
            ASSERT_EQ(game.exists(ENG_TABLE), eng_loose);
            if (eng_loose) {
                EXPECT_TRUE(game.read(ENG_TABLE) == eng_before);
            }
            EXPECT_FALSE(game.exists("\\gamedata\\simmerlok\\originals\\string_table_enc_equipment.xml"));
            if (archived) {
                EXPECT_TRUE(game.read("\\gamedata.db0") == archive_before);
            }
        };

        const CommandOutcome cooked = cook_item_into_game(game.path(), pie_item(), true);
        ASSERT_TRUE(cooked.succeeded()) << cooked.message;
        const CommandOutcome installed = install_package_into_game(game.path(), PackageBytes(bun_package()));
        ASSERT_TRUE(installed.succeeded()) << installed.message;
        // Both items' entries land in the Russian table.
        const std::string table = game.read(RUS_TABLE);
        EXPECT_NE(table.find("<string id=\"enc_equipment_food_pie\">"), std::string::npos);
        EXPECT_NE(table.find("<string id=\"enc_equipment_food_tasty_bun\">"), std::string::npos);
        // The first change backs up the Russian table under originals\rus, byte for byte as it was
        // before.
        EXPECT_TRUE(game.read("\\gamedata\\simmerlok\\originals\\rus\\string_table_enc_equipment.xml") == russian_table());
        expect_english_untouched();

        // Remove takes each entry out of the table its record names.
        for (const char* name : {"Pie", "Tasty Bun"}) {
            const CommandOutcome removed = remove_item_named(game.path(), name);
            ASSERT_TRUE(removed.succeeded()) << removed.message;
        }
        // With both items removed, the table is back to its starting bytes.
        EXPECT_TRUE(game.read(RUS_TABLE) == russian_table());
        expect_english_untouched();

        // Cooking again and then resetting must also give back the Russian table as it was.
        ASSERT_TRUE(cook_item_into_game(game.path(), pie_item(), false).succeeded());
        const CommandOutcome reset = reset_stock_files(game.path());
        ASSERT_TRUE(reset.succeeded()) << reset.message;
        EXPECT_TRUE(game.read(RUS_TABLE) == russian_table());
        expect_english_untouched();
    }
}

TEST(game_language_test, a_language_whose_table_is_nowhere_is_not_filled_with_the_english_stock_copy)
{
    // English in capitals is the same folder, and the stock copy serves it.
    EXPECT_TRUE(stock_files("ENG").back().has_stock_copy);
    // The last stock file entry has a stock copy for ENG but none for rus.
    EXPECT_FALSE(stock_files("rus").back().has_stock_copy);

    TempDirectory game;
    write_stock_game(game);  // a demo directory: no fsgame.ltx, so stock copies may go in
    game.write("\\gamedata\\config\\localization.ltx", RUSSIAN_LOCALIZATION);
    const auto before = game.tree();
    // With no Russian table on disk or in an archive, the cook refuses and names the path where
    // the table should be. The whole tree is then compared to show nothing was written.
    const CommandOutcome cooked = cook_item_into_game(game.path(), pie_item(), true);
    EXPECT_EQ(cooked.message, "The item was not cooked: the game's string table '" + game.file(RUS_TABLE) +
                                  "' is missing, and this program carries only the English one. Nothing was changed.");
    expect_same_tree(game.tree(), before);
}

TEST(game_language_test, a_setting_that_cannot_be_used_is_refused_by_every_command_with_nothing_written)
{
    // Each value is refused: empty, a path, a hyphen, and 17 characters.
    for (const char* value : {"", "..\\eng", "en-us", "abcdefghijklmnopq"}) {
        SCOPED_TRACE(value);
        TempDirectory game;
        write_stock_game(game);
        game.write("\\gamedata\\config\\localization.ltx", std::string("[string_table]\r\nlanguage = ") + value + "\r\n");
        const std::string refusal = "The game's language setting in '" +
                                    game.file("\\gamedata\\config\\localization.ltx") + "' cannot be used: '" + value +
                                    "'. Nothing was changed.";
        const auto before = game.tree();
        // All four commands run on the same directory; each must refuse with the same message, and
        // the tree check afterwards shows none of them wrote anything.
        for (const CommandOutcome& outcome :
             {cook_item_into_game(game.path(), pie_item(), true),
              install_package_into_game(game.path(), PackageBytes(bun_package())), reset_stock_files(game.path()),
              delete_stock_files(game.path())}) {
            EXPECT_EQ(outcome.kind, OutcomeKind::refusal);
            EXPECT_EQ(outcome.message, refusal);
        }
        expect_same_tree(game.tree(), before);
    }
}
