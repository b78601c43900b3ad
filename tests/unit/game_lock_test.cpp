// The game's lock: who waits, who refuses, and that a journal is only rolled back by its holder.
#include "gamedata/game_lock.h"

#include "gamedata/transaction.h"
#include "test_support.h"

#include <chrono>

namespace {

// A commit stopped half-way by hand: items.ltx set aside as ~2, its new bytes not yet moved in.
void write_half_done_commit(const TempDirectory& game)
{
    // The new bytes wait as ~1 and the old ones as ~2, and the journal line names the target, the
    // new copy and the set-aside copy, separated by tabs, so a rollback must put ~2's bytes back
    // as items.ltx.
    game.write("\\gamedata\\config\\misc\\~1", "new items");
    game.write("\\gamedata\\config\\misc\\~2", "old items");
    game.write(JOURNAL_FILE, "simmerlok journal\nfile\t" + game.file("\\gamedata\\config\\misc\\items.ltx") + "\t" +
                                 game.file("\\gamedata\\config\\misc\\~1") + "\t" +
                                 game.file("\\gamedata\\config\\misc\\~2") + "\n");
}

}  // namespace

TEST(game_lock_test, a_journal_is_rolled_back_only_when_no_other_program_holds_the_lock)
{
    TempDirectory game, scratch;
    write_half_done_commit(game);
    // The half-done tree is kept so the refused recovery below can be checked to have changed
    // nothing.
    const auto half_done = game.tree();

    StartedProcess holder = hold_lock_in_new_process(game.file(GAME_LOCK_FILE), 1000, scratch);
    recover_unless_busy(game.path());  // the holder may be committing: its journal is live
    expect_same_tree(game.tree(), half_done);
    // Once the holder has exited with status 0 its lock is free, so the next recovery may roll the
    // journal back.
    EXPECT_EQ(wait_for_process(holder), 0);

    recover_unless_busy(game.path());
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), "old items");
    EXPECT_FALSE(game.exists(JOURNAL_FILE));
    EXPECT_FALSE(game.exists("\\gamedata\\config\\misc\\~1"));
}

TEST(game_lock_test, a_command_waits_ten_seconds_then_is_refused_and_a_game_without_gamedata_gets_no_lock_file)
{
    TempDirectory game, scratch;
    game.make_directory("\\gamedata");
    // The holder keeps the lock for longer than the wait limit, so the bounded wait below still
    // finds it taken.
    StartedProcess holder = hold_lock_in_new_process(game.file(GAME_LOCK_FILE), 12000, scratch);
    FileLock lock;
    FileError error;
    EXPECT_FALSE(lock_game(game.path(), LockWait::not_at_all, lock, error));
    EXPECT_EQ(error.fault, FileFault::in_use);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock_game(game.path(), LockWait::up_to_the_limit, lock, error));
    EXPECT_EQ(error.fault, FileFault::in_use);
    // The bounded wait must have lasted at least the limit less 100 milliseconds.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(GAME_LOCK_WAIT_MILLISECONDS - 100));
    EXPECT_EQ(game_busy_message("C:\\Games\\S.T.A.L.K.E.R"),
              "Another program is changing the game in 'C:\\Games\\S.T.A.L.K.E.R' right now. Nothing was changed. "
              "Try again once it has finished.");

    // A directory without \gamedata gets fault missing, no lock file and no held lock.
    TempDirectory bare;
    EXPECT_FALSE(lock_game(bare.path(), LockWait::up_to_the_limit, lock, error));
    EXPECT_EQ(error.fault, FileFault::missing);
    EXPECT_EQ(bare.tree().size(), 0u);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(wait_for_process(holder), 0);
}
