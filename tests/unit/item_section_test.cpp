#include "gamedata/item_section.h"

#include "gamedata/game_directory.h"
#include "test_support.h"

static FoodItem fresh_bread(std::vector<std::string> properties)
{
    FoodItem item;
    item.name = "Fresh Bread";
    item.weight = "0.3";
    item.cost = "40";
    item.model = "weapons\\bred\\bred.ogf";
    item.description = "not written here";
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = std::move(properties);
    return item;
}

static const char* const BLOCK_HEAD =
    "\r\n"
    "\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    ";; Fresh Bread - Created using Simmerlok (https://simmerlok.example.org/)\r\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
    "\r\n"
    "[fresh_bread]:identity_immunities\r\n"
    "GroupControlSection = spawn_group\r\n"
    "discovery_dependency = \r\n"
    "$spawn = \"food and drugs\\fresh_bread\"\r\n"
    "class = II_FOOD\r\n"
    "cform = skeleton\r\n"
    "visual = weapons\\bred\\bred.ogf\r\n"
    "description = enc_equipment_food_fresh_bread\r\n"
    "inv_name = Fresh Bread\r\n"
    "inv_name_short = Fresh Bread\r\n"
    "inv_weight = 0.3\r\n"
    "inv_grid_width = 1\r\n"
    "inv_grid_height = 1\r\n"
    "inv_grid_x = 11\r\n"
    "inv_grid_y = 9\r\n"
    "cost = 40\r\n"
    "attach_angle_offset = -0.287979, 1.560923, 1.544060\r\n"
    "attach_position_offset = 0.096910, -0.013594, 0.107925\r\n"
    "attach_bone_name = bip01_r_hand\r\n"
    "auto_attach = false\r\n"
    "bone_name = bip01_r_hand\r\n"
    "position_offset = 0.0,0.0,0.0\r\n"
    "angle_offset = 1.570790,1.570790,3.92699\r\n";

static const char* const BLOCK_TAIL =
    "slot = 4\r\n"
    "animation_slot = 4\r\n"
    "hud = wpn_vodka_hud\r\n";

static const char* const STAND_IN_ITEMS =
    "; stand-in items.ltx\r\n"
    "[bread_a]:identity_immunities\r\n"
    "inv_name = Bread\r\n"
    "[bread]:identity_immunities\r\n"
    "inv_name = Bread\r\n"
    "[energy_drink]:vodka\r\n"
    "cost = 10";

TEST(item_section_test, appended_block_is_byte_exact)
{
    struct {
        const char* name;
        std::string before;
        std::vector<std::string> properties;
        std::string property_lines;
    } cases[] = {
        {"file without final line break, two properties", "last line", {"eat_health = 0.05", "eat_portions_num = -1"},
         "eat_health = 0.05\r\neat_portions_num = -1\r\n"},
        {"file with final line break, no properties", "last line\r\n", {}, ""},
        {"empty file", "", {"eat_alcohol = 0.1"}, "eat_alcohol = 0.1\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory dir;
        dir.write(ITEMS_LTX, row.before);
        append_item_section(dir.path(), fresh_bread(row.properties));
        EXPECT_EQ(dir.read(ITEMS_LTX), row.before + BLOCK_HEAD + row.property_lines + BLOCK_TAIL);
    }
}

TEST(item_section_test, missing_file_is_created_and_empty_name_gives_empty_header)
{
    TempDirectory dir;
    dir.make_directory("\\gamedata\\config\\misc");
    FoodItem item;
    append_item_section(dir.path(), item);
    std::string text = dir.read(ITEMS_LTX);
    EXPECT_EQ(text.substr(0, 4), "\r\n\r\n");
    EXPECT_NE(text.find("\r\n[]:identity_immunities\r\n"), std::string::npos);
}

TEST(item_section_test, read_only_items_ltx_stays_unchanged)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, STAND_IN_ITEMS);
    dir.set_read_only(ITEMS_LTX, true);
    append_item_section(dir.path(), fresh_bread({}));
    EXPECT_EQ(dir.read(ITEMS_LTX), STAND_IN_ITEMS);
}

TEST(item_section_test, name_exists_searches_the_text_as_typed)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, STAND_IN_ITEMS);
    struct { const char* name; bool exists; } cases[] = {
        {"Bread", true},      // an inv_name
        {"bread", true},      // a section name
        {"a", true},          // a single letter occurs somewhere
        {"Fresh Bread", false},
        {"BREAD", false},     // case matters
        {"", true},           // the empty name occurs in any non-empty file
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item_name_exists(dir.path(), row.name), row.exists);
    }
}

TEST(item_section_test, name_exists_is_false_for_empty_missing_and_text_after_zero_byte)
{
    TempDirectory dir;
    EXPECT_FALSE(item_name_exists(dir.path(), ""));
    EXPECT_FALSE(item_name_exists(dir.path(), "Bread"));
    dir.write(ITEMS_LTX, "");
    EXPECT_FALSE(item_name_exists(dir.path(), ""));
    dir.write(ITEMS_LTX, std::string("abc\0Hidden", 10));
    EXPECT_FALSE(item_name_exists(dir.path(), "Hidden"));
}

TEST(item_section_test, empty_name_exists_in_a_file_that_starts_with_a_zero_byte)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, std::string("\0[bread]", 8));
    EXPECT_TRUE(item_name_exists(dir.path(), ""));
    EXPECT_FALSE(item_name_exists(dir.path(), "bread"));
}

TEST(item_section_test, appended_name_is_found_afterwards)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, STAND_IN_ITEMS);
    ASSERT_FALSE(item_already_defined(dir.path(), "Fresh Bread"));
    append_item_section(dir.path(), fresh_bread({}));
    EXPECT_TRUE(item_already_defined(dir.path(), "Fresh Bread"));
}

TEST(item_section_test, a_name_whose_item_id_is_an_existing_section_counts_as_defined)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, STAND_IN_ITEMS + std::string("\r\n; see [cheese_wheel] later\r\n  [kolbasa_a]:x"));
    struct { const char* name; bool defined; } cases[] = {
        {"bread a", true},         // [bread_a] heads a section; "bread a" occurs nowhere
        {"Energy Drink", true},    // parent after the colon does not matter
        {"kolbasa a", true},       // header after leading blanks
        {"cheese wheel", false},   // only mentioned inside a comment
        {"tasty bun", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(item_name_exists(dir.path(), row.name));
        EXPECT_EQ(item_already_defined(dir.path(), row.name), row.defined);
    }
}

TEST(item_section_test, section_names_compare_as_the_game_reads_them)
{
    struct {
        const char* name;
        std::string text;
        bool has_bread;
    } cases[] = {
        {"plain header", "[bread]", true},
        {"capitals", "x = 1\r\n[BReaD]:identity_immunities", true},
        {"parents and a comment", "[bread]:a,b ; old food\r\n", true},
        {"comment right after the bracket", "[bread];]\r\n", true},
        {"blanks and tabs around", " \t[ bread\t]  \r\n", true},
        {"line after a lone CR", "x = 1\r[bread]\r", true},
        {"line after a lone LF", "x = 1\n[bread]", true},
        {"longer name", "[bread_a]:identity_immunities\r\n", false},
        {"shorter name", "[brea]\r\n", false},
        {"in a comment", "; [bread]\r\n", false},
        {"in a value", "inv_name = [bread]\r\n", false},
        {"no closing bracket", "[bread\r\n", false},
        {"empty text", "", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ltx_text_has_section(row.text, "bread"), row.has_bread);
    }
    // Only A to Z fold; other bytes compare as they are.
    EXPECT_FALSE(ltx_text_has_section("[\xC0]", "\xE0"));
}

TEST(item_section_test, item_id_that_names_a_section_in_another_case_counts_as_defined)
{
    TempDirectory dir;
    dir.write(ITEMS_LTX, "[MedKit]:identity_immunities ; stock\r\ncost = 1");
    EXPECT_TRUE(item_already_defined(dir.path(), "MEDKIT"));
    EXPECT_TRUE(item_already_defined(dir.path(), "medkit"));
    EXPECT_FALSE(item_already_defined(dir.path(), "medkit 2"));
}
