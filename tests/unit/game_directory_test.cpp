/*
 * Checks how GameDirectory joins a file to a game directory and refuses a result over 259
 * characters instead of cutting it, and how registry_game_directory keeps a registered path only
 * when something exists at it.
 */
#include "gamedata/game_directory.h"
#include "gamedata/game_discovery.h"

#include "test_support.h"

#include <cstring>

TEST(game_directory_test, a_game_file_is_joined_without_adding_separators)
{
    // Both backslashes stay, so the expected path carries two in a row.
    std::optional<std::string> path = GameDirectory("C:\\Games\\STALKER\\").file_within_limit("\\gamedata");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, native_path("C:\\Games\\STALKER\\\\gamedata"));
}

TEST(game_directory_test, paths_longer_than_259_characters_are_refused_not_cut)
{
    const size_t items_length = std::strlen(ITEMS_LTX);
    // A directory of 259 minus the file's length joins to exactly 259 characters and is accepted.
    // One more character makes 260 and gives no path.
    EXPECT_TRUE(GameDirectory(std::string(259 - items_length, 'd')).file_within_limit(ITEMS_LTX));
    EXPECT_FALSE(GameDirectory(std::string(260 - items_length, 'd')).file_within_limit(ITEMS_LTX));

    // The string table is the longest path, and longer in a language of a longer name.
    for (const std::string language : {"eng", "abcdefghijklmnop"}) {
        const size_t longest = string_table_path(language).size();
        // The 16-letter name makes the table path 13 characters longer than eng does, so the
        // boundary moves down by 13.
        EXPECT_TRUE(GameDirectory(std::string(259 - longest, 'd')).fits(language));
        EXPECT_FALSE(GameDirectory(std::string(260 - longest, 'd')).fits(language));
    }
    EXPECT_FALSE(GameDirectory(std::string(259, 'd')).fits("eng"));  // fits alone, not with its files
}

TEST(game_directory_test, registry_value_counts_only_when_something_exists_there)
{
    TempDirectory dir;
    set_registry_install_path(dir.path());
    EXPECT_EQ(registry_game_directory(), dir.path());
    dir.write("\\file", "x");
    set_registry_install_path(dir.file("\\file"));  // an existing file counts as found
    EXPECT_EQ(registry_game_directory(), dir.file("\\file"));
    set_registry_install_path(dir.path() + "-nothing");
    // A path that names nothing gives the empty string, not the registered text.
    EXPECT_EQ(registry_game_directory(), "");
    set_registry_install_path("");
    EXPECT_EQ(registry_game_directory(), "");
}
