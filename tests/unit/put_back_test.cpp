// Put Back after Reset Game Items and Delete Local Content, through simmerlok-cli's commands.
#include "cli_run.h"
#include "commands/cook_command.h"
#include "stock_source.h"

#include <regex>

namespace {

const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
const char* const BARMAN = "\\gamedata\\config\\misc\\trade_barman.ltx";

class put_back_test : public testing::Test {
protected:
    TempDirectory game;

    void SetUp() override
    {
        write_stock_game(game);
        ASSERT_TRUE(cook_item_into_game(game.path(), pie_item(), true).succeeded());
        // Another mod's section, which neither the game's copy nor our records hold.
        game.write(ITEMS, game.read(ITEMS) + "\r\n[other_mods_bread]:identity_immunities\r\ncost = 5\r\n");
    }

    // The six files and the item records: what a reset or a deletion changes and Put Back restores.
    std::map<std::string, std::string> files_and_records() const
    {
        std::map<std::string, std::string> kept;
        for (const auto& [path, bytes] : game.tree())
            if (path.rfind("gamedata/config/", 0) == 0 || path.rfind("gamedata/simmerlok/items/", 0) == 0)
                kept[path] = bytes;
        return kept;
    }

    CliRun run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> with_game = arguments;
        with_game.insert(with_game.end(), {"--game", game.path()});
        return cli(with_game);
    }
};

TEST_F(put_back_test, put_back_undoes_a_reset_and_a_second_one_undoes_the_first)
{
    const auto before = files_and_records();
    const std::string listed = run({"list"}).out;
    ASSERT_EQ(run({"reset", "--yes"}).status, 0);
    const auto after_reset = files_and_records();
    ASSERT_NE(after_reset, before);

    const CliRun put_back = run({"put-back"});
    EXPECT_EQ(put_back.status, 0) << put_back.err;
    EXPECT_TRUE(std::regex_match(put_back.out, std::regex("The game's files were put back as they were before the last "
                                                          "reset \\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\)\\.\n")))
        << put_back.out;
    expect_same_tree(files_and_records(), before);
    EXPECT_EQ(run({"list"}).out, listed);

    EXPECT_EQ(run({"put-back"}).status, 0);
    expect_same_tree(files_and_records(), after_reset);
    EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(put_back_test, put_back_brings_deleted_files_back_and_takes_away_what_was_missing)
{
    game.write(BARMAN, "edited by hand\r\n");
    const auto before = files_and_records();
    ASSERT_EQ(run({"delete-local", "--yes"}).status, 0);
    ASSERT_FALSE(game.exists(ITEMS));

    const CliRun put_back = run({"put-back"});
    EXPECT_EQ(put_back.status, 0) << put_back.err;
    EXPECT_NE(put_back.out.find("before the last deletion ("), std::string::npos);
    expect_same_tree(files_and_records(), before);

    // Undone in turn: the files are missing again.
    EXPECT_EQ(run({"put-back"}).status, 0);
    EXPECT_FALSE(game.exists(ITEMS));
    EXPECT_FALSE(game.exists(BARMAN));
}

TEST_F(put_back_test, reset_and_delete_without_yes_say_what_would_go_and_change_nothing)
{
    const auto before = game.tree();
    for (const char* command : {"reset", "delete-local"}) {
        SCOPED_TRACE(command);
        const CliRun asked = run({command});
        EXPECT_EQ(asked.status, 2);
        EXPECT_NE(asked.err.find("\nItems Simmerlok put in, which go: Pie\n"
                                 "Sections of items.ltx that neither the game nor Simmerlok put there, which go: "
                                 "other_mods_bread\n"
                                 "A copy of the six files and the item records is kept first: simmerlok-cli put-back "
                                 "brings them back.\n"),
                  std::string::npos)
            << asked.err;
    }
    expect_same_tree(game.tree(), before);
}

TEST_F(put_back_test, nothing_kept_is_refused_and_nothing_changes)
{
    const auto before = game.tree();
    const CliRun put_back = run({"put-back"});
    EXPECT_EQ(put_back.status, 1);
    EXPECT_EQ(put_back.err, "Nothing to put back: no reset or deletion of this game was kept.\n");
    expect_same_tree(game.tree(), before);
}

}  // namespace
