// The file primitives every writer is built on, exercised on the real file system of each platform.
#include "platform/os.h"

#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

// replace_file puts the new bytes in place of the old, zero byte included, and the listing of a
// single name shows no temporary file left beside the target.
TEST(os_test, replace_file_writes_new_bytes_and_leaves_no_temporary)
{
    TempDirectory dir;
    dir.write("\\a.txt", "old");
    // The length argument keeps all nine bytes; built from the literal alone the string would end
    // at the zero.
    ASSERT_TRUE(replace_file(dir.file("\\a.txt"), std::string("new\0bytes", 9)));
    EXPECT_EQ(dir.read("\\a.txt"), std::string("new\0bytes", 9));
    EXPECT_EQ(dir.listing(""), "a.txt ");
}

// A read-only target is refused by both replace_file and append_file and keeps its bytes; a
// directory at the path is refused and left in place.
TEST(os_test, replace_file_refuses_read_only_target_and_directory)
{
    TempDirectory dir;
    dir.write("\\a.txt", "old");
    dir.set_read_only("\\a.txt", true);
    EXPECT_TRUE(is_read_only(dir.file("\\a.txt")));
    EXPECT_FALSE(replace_file(dir.file("\\a.txt"), "new"));
    FileError error;
    EXPECT_FALSE(append_file(dir.file("\\a.txt"), "more", error));
    EXPECT_EQ(error.fault, FileFault::read_only);  // says why, as every other call
    EXPECT_EQ(dir.read("\\a.txt"), "old");
    dir.make_directory("\\d");
    EXPECT_FALSE(replace_file(dir.file("\\d"), "new"));
    EXPECT_EQ(dir.listing(""), "a.txt d ");
}

// replace_file makes no missing parent folder, and the failure leaves none behind.
TEST(os_test, replace_file_fails_without_parent_directory)
{
    TempDirectory dir;
    EXPECT_FALSE(replace_file(dir.file("\\missing\\a.txt"), "x"));
    EXPECT_FALSE(dir.exists("\\missing"));
}

// The first call creates the file and the second adds to its end; a missing parent folder is
// reported as FileFault::missing rather than made.
TEST(os_test, append_creates_then_appends)
{
    TempDirectory dir;
    FileError error;
    ASSERT_TRUE(append_file(dir.file("\\a.txt"), "one", error));
    ASSERT_TRUE(append_file(dir.file("\\a.txt"), "two", error));
    EXPECT_EQ(dir.read("\\a.txt"), "onetwo");
    EXPECT_FALSE(append_file(dir.file("\\missing\\a.txt"), "x", error));
    EXPECT_EQ(error.fault, FileFault::missing);
}

// path_exists is true for files and folders alike and false for the empty path. make_writable
// clears the read-only mark so delete_file can remove the file, while delete_file refuses a folder
// and leaves it.
TEST(os_test, existence_writability_and_deletion)
{
    TempDirectory dir;
    dir.write("\\a.txt", "x");
    dir.make_directory("\\d");
    EXPECT_TRUE(path_exists(dir.file("\\a.txt")));
    EXPECT_TRUE(path_exists(dir.file("\\d")));
    EXPECT_FALSE(path_exists(dir.file("\\nothing")));
    EXPECT_FALSE(path_exists(""));

    dir.set_read_only("\\a.txt", true);
    ASSERT_TRUE(make_writable(dir.file("\\a.txt")));
    EXPECT_FALSE(is_read_only(dir.file("\\a.txt")));
    EXPECT_TRUE(delete_file(dir.file("\\a.txt")));
    EXPECT_FALSE(dir.exists("\\a.txt"));
    EXPECT_FALSE(delete_file(dir.file("\\d")));
    EXPECT_TRUE(dir.exists("\\d"));
}

// read_file fills the given string with all 100000 bytes and fails for a missing path or a folder.
TEST(os_test, read_file_reads_all_bytes_and_refuses_missing_and_directories)
{
    TempDirectory dir;
    std::string bytes(100000, '\0');
    // Since 7 and 256 share no factor, i * 7 cut to a char runs through every byte value, zero
    // included, in each 256 bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    dir.write("\\big.bin", bytes);
    std::string read;
    ASSERT_TRUE(read_file(dir.file("\\big.bin"), read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(read_file(dir.file("\\nothing"), read));
    dir.make_directory("\\d");
    EXPECT_FALSE(read_file(dir.file("\\d"), read));
}

// A package is mapped rather than read; a replaced file is read a piece at a time. Both give every
// byte, and fail as read_file does.
TEST(os_test, mapped_and_chunked_reads_give_every_byte_and_refuse_missing_and_directories)
{
    // map_file and read_file_in_chunks both give back every byte of a file a little over two
    // chunks long and of an empty file, and both fail with the same fault for a missing path or a
    // folder.
    TempDirectory dir;
    // Two whole pieces and a part, so the last short piece counts too.
    std::string bytes(2 * READ_CHUNK + 12345, '\0');
    // i * 7 alone repeats every 256 bytes; the added i / 4096 makes each 4096-byte stretch differ
    // from the ones before it.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    dir.write("\\big.bin", bytes);
    dir.write("\\empty.bin", "");
    dir.make_directory("\\d");

    FileError error;
    MappedFile mapped;
    ASSERT_TRUE(map_file(dir.file("\\big.bin"), mapped, error));
    EXPECT_TRUE(mapped.bytes() == bytes);
    MappedFile moved = std::move(mapped);
    // The moved-from object shows no bytes and, below, takes a new mapping.
    EXPECT_TRUE(mapped.bytes().empty());
    EXPECT_TRUE(moved.bytes() == bytes);
    ASSERT_TRUE(map_file(dir.file("\\empty.bin"), mapped, error));
    EXPECT_TRUE(mapped.bytes().empty());

    std::string pieces;
    std::vector<size_t> sizes;
    ASSERT_TRUE(read_file_in_chunks(dir.file("\\big.bin"), error, [&](std::string_view piece) {
        pieces += piece;
        sizes.push_back(piece.size());
        return true;
    }));
    EXPECT_TRUE(pieces == bytes);
    // Every piece but the last is exactly READ_CHUNK long; the last holds the 12345 left over.
    EXPECT_EQ(sizes, (std::vector<size_t>{READ_CHUNK, READ_CHUNK, 12345}));
    size_t calls = 0;
    // The taker says go on after the first piece (1 < 2) and stop after the second (2 < 2 is
    // false), so the read ends early and returns false.
    EXPECT_FALSE(read_file_in_chunks(dir.file("\\big.bin"), error, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u);  // a taker that says stop is not called again
    // For an empty file the taker is never called, so its false cannot stop the read and the call
    // succeeds.
    EXPECT_TRUE(read_file_in_chunks(dir.file("\\empty.bin"), error, [](std::string_view) { return false; }));

    struct { const char* name; const char* path; FileFault fault; } refused[] = {
        {"missing", "\\nothing", FileFault::missing},
        {"directory", "\\d", FileFault::directory_in_place},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // The error is cleared before each call so a fault left by an earlier call cannot satisfy
        // the check.
        error = {};
        EXPECT_FALSE(map_file(dir.file(row.path), moved, error));
        EXPECT_EQ(error.fault, row.fault);
        EXPECT_TRUE(moved.bytes() == bytes);  // unchanged by a failure
        error = {};
        EXPECT_FALSE(read_file_in_chunks(dir.file(row.path), error, [](std::string_view) { return true; }));
        EXPECT_EQ(error.fault, row.fault);
    }
}

// The commit writes an unscrambled attachment to its temporary as it is produced.
TEST(os_test, new_file_from_pieces_holds_them_in_order_and_is_gone_when_a_piece_fails)
{
    // create_new_file hands a ByteSink to the source, which writes pieces in order, an empty one
    // included. It refuses a path that already exists with FileFault::exists and leaves that file
    // untouched, and when the source returns false it passes on the source's fault and removes
    // what it began.
    TempDirectory dir;
    FileError error;
    ASSERT_TRUE(create_new_file(dir.file("\\a.bin"), [](const ByteSink& write, FileError&) {
        return write("one") && write(std::string_view("\0two", 4)) && write("") && write("three");
    }, error));
    EXPECT_EQ(dir.read("\\a.bin"), std::string("one\0twothree", 12));
    EXPECT_FALSE(create_new_file(dir.file("\\a.bin"), [](const ByteSink& write, FileError&) { return write("x"); }, error));
    EXPECT_EQ(error.fault, FileFault::exists);
    EXPECT_EQ(dir.read("\\a.bin"), std::string("one\0twothree", 12));
    // A source that cannot go on says why, and the file it began is gone.
    error = {};
    EXPECT_FALSE(create_new_file(dir.file("\\b.bin"), [](const ByteSink& write, FileError& failure) {
        // The fault is set only after a write went through, so the file exists when the source
        // fails and its absence afterwards shows it was removed.
        if (write("x")) failure = {FileFault::missing, 2};
        return false;
    }, error));
    EXPECT_EQ(error.fault, FileFault::missing);
    EXPECT_EQ(dir.listing(""), "a.bin ");
}

// The store renames a player's file only where this says a rename can reach it.
TEST(os_test, one_volume_holds_a_file_and_a_directory_beside_it_and_nothing_missing)
{
    // on_same_volume is true for a file and a folder beside it, and false once one of the two
    // paths does not exist.
    TempDirectory dir;
    dir.write("\\gamedata\\a.txt", "a");
    dir.make_directory("\\gamedata\\store");
    EXPECT_TRUE(on_same_volume(dir.file("\\gamedata\\a.txt"), dir.file("\\gamedata\\store")));
    EXPECT_FALSE(on_same_volume(dir.file("\\gamedata\\a.txt"), dir.file("\\gamedata\\missing")));
}

// Only plain files are listed, by name alone and in sorted order; the folder is left out, and a
// missing directory gives an empty list rather than a failure.
TEST(os_test, files_in_directory_lists_files_only_sorted_and_nothing_for_a_missing_one)
{
    TempDirectory dir;
    dir.write("\\store\\b.ltx", "b");
    dir.write("\\store\\a.previous1", "a");
    dir.make_directory("\\store\\folder");
    EXPECT_EQ(files_in_directory(dir.file("\\store")), (std::vector<std::string>{"a.previous1", "b.ltx"}));
    EXPECT_TRUE(files_in_directory(dir.file("\\missing")).empty());
}

// The text is 19 characters long, with '-' at 4 and 7, a blank at 10 and ':' at 13 and 16; every
// other place holds a digit.
TEST(os_test, local_time_text_has_the_record_form)
{
    std::string text = local_time_text();
    ASSERT_EQ(text.size(), 19u) << text;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 4 || i == 7) EXPECT_EQ(text[i], '-');
        else if (i == 10) EXPECT_EQ(text[i], ' ');
        else if (i == 13 || i == 16) EXPECT_EQ(text[i], ':');
        else EXPECT_TRUE(text[i] >= '0' && text[i] <= '9');
    }
}

// A key of the test's own, which no test running at the same time touches.
TEST(os_test, registry_values_and_subkeys_are_read_whole_from_the_view_asked)
{
    const std::string key = "Software\\Simmerlok tests\\os_test";
    const std::string long_text = "C:\\" + std::string(4000, 'g');  // longer than any path buffer
    set_registry_value(RegistryRoot::current_user, key, "Long", long_text);
    // The value written as "Long" is read as "long", so value names match without regard to case.
    EXPECT_EQ(registry_value(RegistryRoot::current_user, key, "long", RegistryView::bits_64), long_text);
    // A missing value and a missing key both give nullopt rather than an error.
    EXPECT_EQ(registry_value(RegistryRoot::current_user, key, "Missing", RegistryView::bits_64), std::nullopt);
    EXPECT_EQ(registry_value(RegistryRoot::current_user, key + "\\Missing", "Long", RegistryView::bits_64), std::nullopt);

    // A 32-bit installer's keys are seen in the 32-bit view only.
    set_registry_value(RegistryRoot::local_machine, key + "\\Games\\1", "path", "C:\\One", RegistryView::bits_32);
    set_registry_value(RegistryRoot::local_machine, key + "\\Games\\2\\Deeper", "path", "C:\\Two", RegistryView::bits_32);
    EXPECT_EQ(registry_value(RegistryRoot::local_machine, key + "\\Games\\1", "path", RegistryView::bits_32), "C:\\One");
    EXPECT_EQ(registry_value(RegistryRoot::local_machine, key + "\\Games\\1", "path", RegistryView::bits_64), std::nullopt);
    // Only the direct children 1 and 2 are listed; Deeper, under 2, is not, and the 64-bit view
    // sees none of them.
    EXPECT_EQ(registry_subkeys(RegistryRoot::local_machine, key + "\\Games", RegistryView::bits_32),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(registry_subkeys(RegistryRoot::local_machine, key + "\\Games", RegistryView::bits_64), std::vector<std::string>{});

    // Writing an empty text makes the value read as nullopt; the lines below clear the 32-bit
    // values the same way.
    set_registry_value(RegistryRoot::current_user, key, "Long", "");
    EXPECT_EQ(registry_value(RegistryRoot::current_user, key, "Long", RegistryView::bits_64), std::nullopt);
    set_registry_value(RegistryRoot::local_machine, key + "\\Games\\1", "path", "", RegistryView::bits_32);
    set_registry_value(RegistryRoot::local_machine, key + "\\Games\\2\\Deeper", "path", "", RegistryView::bits_32);
}

#ifndef _WIN32
// Steam writes its folder in lower case; Linux file systems do not ignore case.
TEST(os_test, path_components_match_without_regard_to_case_only_where_needed)
{
    // existing_path_ignoring_case keeps an exact component as it is and only otherwise takes one
    // that differs in case, the first in sorted order: "/MIXED/a" finds "/Mixed/a", since upper
    // case sorts first, but "/mixed/a" stays on "mixed", which holds no a, and gives the empty
    // string.
    TempDirectory dir;
    dir.write("/Steam/SteamApps/common/Game/x", "x");
    dir.write("/Mixed/a", "x");
    dir.write("/mixed/b", "x");
    struct { const char* path; const char* found; } cases[] = {
        {"/Steam/SteamApps/common/Game", "/Steam/SteamApps/common/Game"},
        {"/steam/steamapps/COMMON/game/X", "/Steam/SteamApps/common/Game/x"},
        {"/MIXED/a", "/Mixed/a"},   // the first match in sorted order
        {"/mixed/a", ""},           // an exact component is taken as it is
        {"/steam/other", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        // An empty expected path stands for no match, which the function returns as the empty
        // string.
        EXPECT_EQ(existing_path_ignoring_case(dir.path() + row.path), *row.found ? dir.path() + row.found : "");
    }
}

// What is missing keeps the spelling asked for, under the folders that exist in theirs.
TEST(os_test, paths_under_a_game_take_each_existing_part_in_its_spelling_and_the_rest_as_written)
{
    // path_under turns each backslash into '/', takes the spelling on disk for every component
    // that exists, exact first and else the first in byte order, and keeps the rest as written
    // once a component is missing. Separators are copied one for one, so a doubled or trailing one
    // stays.
    TempDirectory dir;
    dir.write("/GameData/Config/Misc/Items.ltx", "x");
    dir.write("/GameData/Config/misc_old/a", "x");
    dir.write("/GameData/Textures/b", "x");
    dir.write("/GameData/textures/c", "x");
    struct { const char* relative; const char* found; } cases[] = {
        {"\\gamedata\\config\\misc\\items.ltx", "/GameData/Config/Misc/Items.ltx"},
        {"\\GameData\\Config\\Misc\\Items.ltx", "/GameData/Config/Misc/Items.ltx"},
        {"\\gamedata\\config\\text\\eng\\st.xml", "/GameData/Config/text/eng/st.xml"},
        {"\\gamedata\\textures\\ui", "/GameData/textures/ui"},      // the exact one of two
        {"\\GAMEDATA\\TEXTURES\\ui", "/GameData/Textures/ui"},      // else the first in byte order
        {"\\gamedata\\meshes\\", "/GameData/meshes/"},
        {"\\gamedata\\\\config", "/GameData//Config"},                // no separator added or removed
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.relative);
        EXPECT_EQ(path_under(dir.path(), row.relative), dir.path() + row.found);
    }
}
#endif

// The commit keeps a player's file by renaming it only when this says it is no link.
TEST(os_test, links_of_every_kind_are_told_from_plain_files)
{
    // is_linked_file is true for either name of a file with two hard-link names and for a symbolic
    // link, and false for a link's target with one name, a folder and a missing path.
    TempDirectory dir;
    dir.write("\\plain.ltx", "p");
    dir.write("\\shared.ltx", "s");
    dir.write("\\target.ltx", "t");
    dir.make_directory("\\folder");
    std::filesystem::create_hard_link(dir.file("\\shared.ltx"), dir.file("\\other-name.ltx"));
    // When no symbolic link can be made its row is skipped and the test ends as skipped after the
    // other rows are checked.
    const bool symbolic = make_symbolic_link(dir.file("\\target.ltx"), dir.file("\\link.ltx"));
    struct { const char* path; bool linked; } cases[] = {
        {"\\plain.ltx", false},
        {"\\shared.ltx", true},      // has a second name
        {"\\other-name.ltx", true},  // that second name
        {"\\target.ltx", false},     // a link points here, but the file has one name
        {"\\link.ltx", true},
        {"\\folder", false},
        {"\\missing.ltx", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        if (std::string(row.path) == "\\link.ltx" && !symbolic) continue;
        EXPECT_EQ(is_linked_file(dir.file(row.path)), row.linked);
    }
    if (!symbolic) GTEST_SKIP() << "this system makes no symbolic links";
    remove_symbolic_link(dir.file("\\link.ltx"));
}

// flush_file and flush_directory succeed on an existing file and folder; flushing a missing file
// fails with FileFault::missing.
TEST(os_test, flushing_reaches_files_and_folders_and_fails_on_nothing)
{
    TempDirectory dir;
    dir.write("\\a.txt", "a");
    FileError error;
    EXPECT_TRUE(flush_file(dir.file("\\a.txt"), error));
    EXPECT_TRUE(flush_directory(dir.path(), error));
    EXPECT_FALSE(flush_file(dir.file("\\missing.txt"), error));
    EXPECT_EQ(error.fault, FileFault::missing);
}

// Run only inside hold_lock_in_new_process: holds a whole-file lock for a while.
TEST(lock_child, hold_lock)
{
    // The three variables come from hold_lock_in_new_process; without any of them the test skips,
    // so a normal run passes over it.
    const char* path = std::getenv(HOLD_LOCK_FILE_VARIABLE);
    const char* signal = std::getenv(HOLD_LOCK_SIGNAL_VARIABLE);
    const char* milliseconds = std::getenv(HOLD_LOCK_MS_VARIABLE);
    if (path == nullptr || signal == nullptr || milliseconds == nullptr)
        GTEST_SKIP() << "runs only as the child of hold_lock_in_new_process";
    FileLock lock;
    FileError error;
    ASSERT_TRUE(try_lock_whole_file(path, lock, error)) << error.code;
    // The signal file is written only once the lock is held, so whoever watches it knows the lock
    // is already taken.
    std::ofstream(signal) << "held";
    // The lock stays held for the given milliseconds, until the sleep ends and the process
    // finishes.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(milliseconds)));
}

// A second try_lock_whole_file on a held file fails at once with FileFault::in_use, and
// lock_whole_file waits up to the given 200 ms before failing the same way; the lock file itself
// stays, empty, after every release.
TEST(os_test, whole_file_lock_excludes_a_second_open_until_released_and_its_file_stays)
{
    TempDirectory dir;
    const std::string path = dir.file("\\game.lock");
    FileLock first, second;
    FileError error;
    ASSERT_TRUE(try_lock_whole_file(path, first, error));
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(try_lock_whole_file(path, second, error));
    EXPECT_EQ(error.fault, FileFault::in_use);
    error = {};
    EXPECT_FALSE(lock_whole_file(path, 200, second, error));  // waits, then gives up
    EXPECT_EQ(error.fault, FileFault::in_use);
    EXPECT_FALSE(second.held());

    FileLock moved = std::move(first);  // the lock goes with the object
    EXPECT_FALSE(try_lock_whole_file(path, second, error));
    // Releasing the moved-to object frees the file for the next try.
    moved.release();
    EXPECT_TRUE(try_lock_whole_file(path, second, error));
    second.release();
    EXPECT_EQ(dir.read("\\game.lock"), "");

    // A lock file in a missing folder fails with FileFault::missing.
    EXPECT_FALSE(try_lock_whole_file(dir.file("\\missing\\game.lock"), second, error));
    EXPECT_EQ(error.fault, FileFault::missing);
}

// The holder keeps the lock for 1500 ms, so a try fails with in_use while lock_whole_file, given
// up to 60000 ms, gets it after the holder ends; the holder's exit status 0 shows its own lock
// succeeded.
TEST(os_test, whole_file_lock_excludes_another_process_and_is_taken_once_that_ends)
{
    TempDirectory dir;
    const std::string path = dir.file("\\game.lock");
    StartedProcess holder = hold_lock_in_new_process(path, 1500, dir);
    FileLock lock;
    FileError error;
    EXPECT_FALSE(try_lock_whole_file(path, lock, error));
    EXPECT_EQ(error.fault, FileFault::in_use);
    EXPECT_TRUE(lock_whole_file(path, 60000, lock, error)) << error.code;  // the holder ends meanwhile
    EXPECT_EQ(wait_for_process(holder), 0);
}
