// Many programs on one game at once, as a player with a mod manager and two tools open has them: the
// real simmerlok-cli started several times in parallel. Every command that reports success did all
// of its work exactly once, every other one was refused with the lock's message and did nothing,
// no journal is left, and the records stay true to the files (removing every item gives back the
// game's own files byte for byte).
#include "cli.h"
#include "gamedata/game_lock.h"
#include "gamedata/item_store.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"
#include "model/item_file.h"
#include "package/package_format.h"
#include "stock_source.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

enum class Act { cook, install, remove };

struct Hand {
    Act act;
    std::string name;
};

const std::string MODEL_BYTES("OGF\0\x01model", 10);
const std::string HUD_MODEL_BYTES("OGF\0\x02hud", 8);

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class many_hands_test : public testing::Test {
protected:
    TempDirectory game, files;
    std::set<std::string> in_game;  // the names of the items the game holds now

    void SetUp() override { write_stock_game(game); }

    static FoodItem item_named(const std::string& name)
    {
        FoodItem item = pie_item();
        item.name = name;
        item.model = "food\\" + item_id_of(name) + ".ogf";
        return item;
    }

    std::string command_line(const Hand& hand)
    {
        const std::string id = item_id_of(hand.name);
        const std::string program = build_path(CLI_PROGRAM) + " ";
        const std::string game_option = " --game " + game.path();
        switch (hand.act) {
        case Act::cook: {
            std::string message;
            EXPECT_TRUE(save_item_file(files.file("\\" + id + ".item"), item_named(hand.name), message)) << message;
            return program + "cook " + files.file("\\" + id + ".item") + " --traders" + game_option;
        }
        case Act::install: {
            std::string package = build_package(item_named(hand.name), "me", "example.org", "bob", {&MODEL_BYTES, &HUD_MODEL_BYTES});
            scramble_package(package);
            files.write("\\" + id + ".zpk", package);
            return program + "install " + files.file("\\" + id + ".zpk") + game_option;
        }
        case Act::remove:
            return program + "remove \"" + hand.name + "\"" + game_option;
        }
        return std::string();
    }

    // What the command of hand i printed to the stream of that extension, with "\n" line ends (a
    // Windows program prints "\r\n").
    std::string printed(size_t i, const char* extension) const
    {
        std::string text = files.read("\\" + std::to_string(i) + extension);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

    // Runs every hand at once and checks what each says it did against the game.
    void run_together(const std::vector<Hand>& hands)
    {
        std::vector<StartedProcess> started;
        for (size_t i = 0; i < hands.size(); ++i)
            started.push_back(start_command(command_line(hands[i]), files.file("\\" + std::to_string(i) + ".out"),
                                            files.file("\\" + std::to_string(i) + ".err")));
        for (size_t i = 0; i < hands.size(); ++i) {
            const Hand& hand = hands[i];
            SCOPED_TRACE(hand.name);
            const int status = wait_for_process(started[i]);
            const std::string out = printed(i, ".out"), err = printed(i, ".err");
            if (status == 0) {
                EXPECT_EQ(out, hand.act == Act::cook      ? "Cooking completed.\n"
                               : hand.act == Act::install ? "Installation Completed.\n"
                                                          : "'" + hand.name + "' was removed.\n");
                if (hand.act == Act::remove) in_game.erase(hand.name);
                else in_game.insert(hand.name);
            } else {
                EXPECT_EQ(status, 1);
                // The line that says it waits comes when the lock was held as it started.
                const bool said = err.rfind(WAITING_FOR_THE_GAME, 0) == 0;
                const std::string waited = said ? err.substr(std::strlen(WAITING_FOR_THE_GAME)) : err;
                EXPECT_EQ(waited, game_busy_message(game.path()) + "\n");
            }
        }
        for (const Hand& hand : hands) expect_in_game(hand.name, in_game.count(hand.name) != 0);
        EXPECT_FALSE(game.exists(JOURNAL_FILE));
        std::set<std::string> recorded;
        for (const StoredRecord& stored : read_item_records(game.path())) recorded.insert(stored.record.name);
        EXPECT_EQ(recorded, in_game);
    }

    // The item's section, string table entry and 24 trader lines each once, or none of them.
    void expect_in_game(const std::string& name, bool present)
    {
        SCOPED_TRACE(name + (present ? " is in the game" : " is not in the game"));
        const std::string id = item_id_of(name);
        EXPECT_EQ(occurrences(game.read("\\gamedata\\config\\misc\\items.ltx"), "[" + id + "]"), present ? 1u : 0u);
        EXPECT_EQ(occurrences(game.read("\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml"),
                              "\"enc_equipment_food_" + id + "\""),
                  present ? 1u : 0u);
        size_t trader_lines = 0;
        for (const char* trader : {"barman", "ecolog", "freedom", "dolg"})
            trader_lines += occurrences(game.read("\\gamedata\\config\\misc\\trade_" + std::string(trader) + ".ltx"),
                                        "\n" + id + " = ");
        EXPECT_EQ(trader_lines, present ? 24u : 0u);
    }

    // Takes out, one by one, every item still in the game: each removal must go through, and the
    // game's own files come back byte for byte.
    void remove_everything_and_expect_the_stock_game()
    {
        for (const std::string& name : std::set<std::string>(in_game)) run_together({{Act::remove, name}});
        EXPECT_TRUE(in_game.empty());
        for (const StockGameFile& file : STOCK_GAME_FILES) {
            SCOPED_TRACE(file.relative_path);
            EXPECT_TRUE(game.read(file.relative_path) == stock_source(file.source));
        }
        // Every model and HUD model the installs wrote is gone (Remove leaves the folder they made).
        if (game.exists("\\gamedata\\meshes\\food")) {
            EXPECT_EQ(game.listing("\\gamedata\\meshes\\food"), "");
        }
    }
};

std::string hand_name(const char* what, int round, int hand)
{
    return std::string(what) + " " + std::to_string(round) + " " + std::to_string(hand);
}

}  // namespace

TEST_F(many_hands_test, parallel_cooks_of_different_items_each_add_their_item_once_or_are_refused)
{
    for (int hands : {2, 4}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::to_string(hands) + " hands, round " + std::to_string(round));
            std::vector<Hand> together;
            for (int hand = 0; hand < hands; ++hand)
                together.push_back({Act::cook, hand_name(hands == 2 ? "Pair" : "Four", round, hand)});
            run_together(together);
        }
    }
    remove_everything_and_expect_the_stock_game();
}

TEST_F(many_hands_test, cooks_installs_and_removals_mixed_keep_the_records_true_to_the_files)
{
    run_together({{Act::install, "Seed 0"}, {Act::cook, "Seed 1"}});
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Hand> together = {{Act::cook, hand_name("Cooked", round, 0)},
                                      {Act::install, hand_name("Installed", round, 1)},
                                      {Act::cook, hand_name("Cooked", round, 2)}};
        if (!in_game.empty()) together.push_back({Act::remove, *in_game.begin()});
        run_together(together);
    }
    remove_everything_and_expect_the_stock_game();
}

// Each finds no \gamedata and makes it to take the lock: the one that comes second finds it made.
TEST_F(many_hands_test, parallel_cooks_into_a_game_without_gamedata_each_make_it_or_wait)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(game.file("\\gamedata"));
        in_game.clear();
        run_together({{Act::cook, hand_name("First", round, 0)}, {Act::cook, hand_name("First", round, 1)}});
    }
}
