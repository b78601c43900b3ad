// The all-or-nothing commit: every change made, or the whole tree as before, also when a check
// refuses a target and when the process is killed after any of its renames.
#include "gamedata/transaction.h"

#include "platform/os.h"
#include "commit_stop.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Tree = std::map<std::string, std::string>;

const char* const GAME_VARIABLE = "SIMMERLOK_TEST_GAME";
const char* const LINKED_VARIABLE = "SIMMERLOK_TEST_LINKED_PLAN";  // set: the child commits linked_plan

// A game directory with a file to replace, a read-only file to replace, a file to delete and one
// to keep.
void write_sample_tree(const TempDirectory& game)
{
    game.write("\\gamedata\\config\\a.ltx", "old a");
    game.write("\\gamedata\\config\\ro.ltx", "old ro");
    game.set_read_only("\\gamedata\\config\\ro.ltx", true);
    game.write("\\gamedata\\config\\gone.txt", "to delete");
    game.write("\\gamedata\\keep.txt", "kept");
}

const Tree SAMPLE_BEFORE = {
    {"gamedata/", ""},
    {"gamedata/config/", ""},
    {"gamedata/config/a.ltx", "old a"},
    {"gamedata/config/ro.ltx", "read-only: old ro"},
    {"gamedata/config/gone.txt", "to delete"},
    {"gamedata/keep.txt", "kept"},
};

// a.ltx's original is kept in the store the commit makes.
const Tree SAMPLE_AFTER = {
    {"gamedata/", ""},
    {"gamedata/config/", ""},
    {"gamedata/config/a.ltx", "new a"},
    {"gamedata/config/ro.ltx", "new ro"},
    {"gamedata/keep.txt", "kept"},
    {"gamedata/meshes/", ""},
    {"gamedata/meshes/food/", ""},
    {"gamedata/meshes/food/pie.ogf", std::string("ogf\0bytes", 9)},
    {"gamedata/store/", ""},
    {"gamedata/store/a.ltx", "old a"},
};

const std::string PIE_OGF("ogf\0bytes", 9);

// Six renames: a.ltx aside (into the store) and in, pie.ogf in, gone.txt aside, ro.ltx aside and in.
FilePlan sample_plan(const std::string& game)
{
    FilePlan plan;
    plan.directories = {native_path(game + "\\gamedata\\meshes"), native_path(game + "\\gamedata\\meshes\\food"),
                        native_path(game + "\\gamedata\\store")};
    plan_write(plan, native_path(game + "\\gamedata\\config\\a.ltx"), "new a");
    plan.changes.back().keep_original_as = native_path(game + "\\gamedata\\store\\a.ltx");
    // Produced in pieces, as Install unscrambles an attachment into its temporary.
    plan_write_pieces(plan, native_path(game + "\\gamedata\\meshes\\food\\pie.ogf"), [](const ByteSink& write, FileError&) {
        const std::string_view bytes = PIE_OGF;
        return write(bytes.substr(0, 3)) && write(bytes.substr(3));
    });
    plan_delete(plan, native_path(game + "\\gamedata\\config\\gone.txt"));
    plan_delete(plan, native_path(game + "\\gamedata\\config\\never_there.txt"));
    plan_write(plan, native_path(game + "\\gamedata\\config\\ro.ltx"), "new ro");
    plan.changes.back().read_only_allowed = true;
    return plan;
}
const int SAMPLE_MOVES = 6;

TEST(transaction_test, commit_writes_deletes_and_makes_directories_leaving_nothing_else)
{
    TempDirectory game;
    write_sample_tree(game);
    std::optional<FileFailure> failure = commit_plan(game.path(), sample_plan(game.path()));
    EXPECT_FALSE(failure) << failure->path << ": " << file_fault_reason(failure->error);
    EXPECT_EQ(game.tree(), SAMPLE_AFTER);
}

TEST(transaction_test, refused_target_leaves_the_tree_as_it_was)
{
    struct Case {
        const char* name;
        void (*arrange)(const TempDirectory& game);
        const char* target;  // the change appended to the sample plan
        const char* reason;
        bool hidden_counts;
    };
    const Case cases[] = {
        {"read-only", [](const TempDirectory& g) { g.set_read_only("\\gamedata\\keep.txt", true); },
         "\\gamedata\\keep.txt", "it is read-only", false},
        {"directory in its place", [](const TempDirectory& g) { g.write("\\gamedata\\keep.txt\\x", "x"); },
         "\\gamedata\\keep.txt", "a directory is in its place", false},
#ifdef _WIN32
        {"hidden attachment",
         [](const TempDirectory& g) {
             SetFileAttributesA(g.file("\\gamedata\\keep.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
         },
         "\\gamedata\\keep.txt", "it is hidden or a system file", true},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory game;
        write_sample_tree(game);
        if (std::string(c.name) == "directory in its place") std::remove(game.file("\\gamedata\\keep.txt").c_str());
        c.arrange(game);
        const Tree before = game.tree();
        FilePlan plan = sample_plan(game.path());
        plan_write(plan, game.file(c.target), "new");
        plan.changes.back().hidden_counts = c.hidden_counts;
        std::optional<FileFailure> failure = commit_plan(game.path(), plan);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path, game.file(c.target));
        EXPECT_EQ(file_fault_reason(failure->error), c.reason);
        EXPECT_EQ(game.tree(), before);
    }
}

TEST(transaction_test, path_over_259_characters_is_refused_before_writing)
{
    TempDirectory game;
    write_sample_tree(game);
    FilePlan plan = sample_plan(game.path());
    const std::string too_long = game.file("\\gamedata\\" + std::string(260, 'a'));
    plan_write(plan, too_long, "x");
    std::optional<FileFailure> failure = commit_plan(game.path(), plan);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, too_long);
    EXPECT_EQ(file_fault_reason(failure->error), "its path is longer than 259 characters");
    EXPECT_EQ(game.tree(), SAMPLE_BEFORE);
}

// A mod manager's files outside the game, and the game's two links to them: hard.ltx a second
// name of one, sym.ltx a symbolic link to the other. False when the system makes no links.
bool write_linked_tree(const TempDirectory& game, const std::string& manager)
{
    std::filesystem::create_directories(manager);
    std::ofstream(manager + "/hard.ltx", std::ios::binary) << "old hard";
    std::ofstream(manager + "/sym.ltx", std::ios::binary) << "old sym";
    game.make_directory("\\gamedata");
    std::error_code error;
    std::filesystem::create_hard_link(manager + "/hard.ltx", game.file("\\gamedata\\hard.ltx"), error);
    return !error && make_symbolic_link(manager + "/sym.ltx", game.file("\\gamedata\\sym.ltx"));
}

// Two renames: a temporary over each link. hard.ltx's bytes are kept in the store, sym.ltx is deleted.
FilePlan linked_plan(const std::string& game)
{
    FilePlan plan;
    plan.directories = {native_path(game + "\\gamedata\\store")};
    plan_write(plan, native_path(game + "\\gamedata\\hard.ltx"), "new hard");
    plan.changes.back().keep_original_as = native_path(game + "\\gamedata\\store\\hard.ltx");
    plan_delete(plan, native_path(game + "\\gamedata\\sym.ltx"));
    return plan;
}
const int LINKED_MOVES = 2;

// Run only inside run_test_in_new_process: commits the sample (or linked) plan on the directory it
// is given.
TEST(transaction_child, commit_sample_plan)
{
    const char* game = std::getenv(GAME_VARIABLE);
    if (game == nullptr) GTEST_SKIP() << "runs only as the child of interrupted_commit_is_undone_by_recovery";
    EXPECT_FALSE(commit_plan(game, std::getenv(LINKED_VARIABLE) ? linked_plan(game) : sample_plan(game)));
}

// Stop 0 comes before the journal's own rename: the journal written beside itself, nothing else.
TEST(transaction_test, interrupted_commit_is_undone_by_recovery_after_every_rename)
{
    for (int k = 0; k <= SAMPLE_MOVES + 1; ++k) {
        SCOPED_TRACE("stopped after rename " + std::to_string(k));
        TempDirectory game;
        write_sample_tree(game);
        int code = run_test_in_new_process("transaction_child.commit_sample_plan",
                                           {{GAME_VARIABLE, game.path()}, {STOP_AFTER_MOVE_VARIABLE, std::to_string(k)}});
        if (k > SAMPLE_MOVES) {
            EXPECT_EQ(code, 0);  // never stopped: the commit ran to its end
            EXPECT_EQ(game.tree(), SAMPLE_AFTER);
            continue;
        }
        EXPECT_EQ(code, 3);
        EXPECT_EQ(game.exists(JOURNAL_FILE), k > 0);
        std::optional<FileFailure> failure = recover_interrupted_commit(game.path());
        EXPECT_FALSE(failure) << failure->path << ": " << file_fault_reason(failure->error);
        EXPECT_EQ(game.tree(), SAMPLE_BEFORE);
    }
}

// A linked target is never renamed: its bytes are copied aside and its temporary replaces the link,
// so the other name and the link's target never change, cut anywhere or not; a rollback after the
// temporary went in gives a plain file with the old bytes.
TEST(transaction_test, linked_targets_are_copied_aside_and_their_other_names_never_change)
{
    for (int k = 1; k <= LINKED_MOVES + 1; ++k) {
        SCOPED_TRACE("stopped after rename " + std::to_string(k));
        TempDirectory game, outside;
        const std::string manager = outside.file("\\manager");
        ASSERT_TRUE(write_linked_tree(game, manager)) << "no links could be made";
        const Tree manager_before = outside.tree();
        const Tree before = game.tree();
        int code = run_test_in_new_process("transaction_child.commit_sample_plan",
                                           {{GAME_VARIABLE, game.path()},
                                            {LINKED_VARIABLE, "1"},
                                            {STOP_AFTER_MOVE_VARIABLE, std::to_string(k)}});
        if (k > LINKED_MOVES) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(game.tree(), (Tree{{"gamedata/", ""},
                                         {"gamedata/hard.ltx", "new hard"},
                                         {"gamedata/store/", ""},
                                         {"gamedata/store/hard.ltx", "old hard"}}));
            EXPECT_FALSE(is_linked_file(game.file("\\gamedata\\hard.ltx")));
            EXPECT_FALSE(is_linked_file(game.file("\\gamedata\\store\\hard.ltx")));  // the store's own copy
        } else {
            EXPECT_EQ(code, 3);
            EXPECT_FALSE(recover_interrupted_commit(game.path()));
            EXPECT_EQ(game.tree(), before);
            // Put back before its temporary went in, a link is still the link; after, a plain file.
            EXPECT_EQ(is_linked_file(game.file("\\gamedata\\sym.ltx")), k < 2);
        }
        EXPECT_EQ(outside.tree(), manager_before);
        remove_symbolic_link(game.file("\\gamedata\\sym.ltx"));
    }
}

TEST(transaction_test, committed_journal_is_finished_by_recovery)
{
    TempDirectory game;
    game.write("\\gamedata\\a.ltx", "new a");
    game.write("\\gamedata\\~7", "old a");
    game.write("\\gamedata\\b.ltx", "new b");
    game.write("\\gamedata\\store\\b.ltx", "old b");
    game.write(JOURNAL_FILE, "simmerlok journal\nfile\t" + game.file("\\gamedata\\a.ltx") + "\t" +
                                 game.file("\\gamedata\\~6") + "\t" + game.file("\\gamedata\\~7") + "\nfile\t" +
                                 game.file("\\gamedata\\b.ltx") + "\t" + game.file("\\gamedata\\~8") + "\t" +
                                 game.file("\\gamedata\\store\\b.ltx") + "\tkeep\ncommitted\n");
    EXPECT_FALSE(recover_interrupted_commit(game.path()));
    EXPECT_EQ(game.tree(), (Tree{{"gamedata/", ""},
                                 {"gamedata/a.ltx", "new a"},
                                 {"gamedata/b.ltx", "new b"},
                                 {"gamedata/store/", ""},
                                 {"gamedata/store/b.ltx", "old b"}}));
}

// A place to keep the original that is taken already is never written over: the original then goes.
TEST(transaction_test, original_is_not_kept_over_a_file_already_there)
{
    TempDirectory game;
    game.write("\\gamedata\\a.ltx", "old a");
    game.write("\\gamedata\\store\\a.ltx", "first a");
    FilePlan plan;
    plan_write(plan, game.file("\\gamedata\\a.ltx"), "new a");
    plan.changes.back().keep_original_as = game.file("\\gamedata\\store\\a.ltx");
    EXPECT_FALSE(commit_plan(game.path(), plan));
    EXPECT_EQ(game.tree(), (Tree{{"gamedata/", ""},
                                 {"gamedata/a.ltx", "new a"},
                                 {"gamedata/store/", ""},
                                 {"gamedata/store/a.ltx", "first a"}}));
}

}  // namespace
