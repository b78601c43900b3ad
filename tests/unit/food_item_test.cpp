/*
 * Tests the food item helpers: turning a display name into an item id, printing and reading the
 * 32-bit whole-number fields, cutting text to a field limit, and rewriting a typed item the way
 * the form gives it back. Each table-driven test runs its rows under SCOPED_TRACE, so a failure
 * names the input that broke.
 */
#include "model/food_item.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(food_item_test, item_id_lowers_a_to_z_and_replaces_blanks)
{
    // Only ASCII A to Z are lowered and only spaces become '_'. Tabs, hyphens, dots and bytes
    // above 127 pass through unchanged, and each blank maps to its own underscore, so two blanks
    // give two.
    struct { const char* name; const char* id; } cases[] = {
        {"Fresh Bread", "fresh_bread"},
        {"Big Loaf 2", "big_loaf_2"},
        {"Bread", "bread"},
        {"ALL CAPS", "all_caps"},
        {"  two  blanks", "__two__blanks"},
        {"tab\tstays-and.dots", "tab\tstays-and.dots"},
        {"\xC0\xD2\xF2 Kv", "\xC0\xD2\xF2_kv"},  // bytes above 127 are not letters here
        {"", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string text = row.name;
        // to_item_id rewrites its argument in place, while item_id_of returns a new string; both
        // must give the same id for every row.
        to_item_id(text);
        EXPECT_EQ(text, row.id);
        EXPECT_EQ(item_id_of(row.name), row.id);
    }
}

TEST(food_item_test, whole_numbers_are_formatted_as_signed_32_bit)
{
    // Values from 2^31 upward come out negative, as the same bits read as signed: 2147483648
    // prints as -2147483648 and 4294967295 as -1.
    struct { uint32_t value; const char* text; } cases[] = {
        {0, "0"},
        {7, "7"},  // a field showing 007 reads as 7
        {2147483647u, "2147483647"},
        {2147483648u, "-2147483648"},
        {4294967295u, "-1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(format_whole_number(row.value), row.text);
    }
}

TEST(food_item_test, whole_number_reading_undoes_the_formatting_and_reads_typed_text_as_the_form_does)
{
    // Reading keeps the leading digits and drops the rest, so "12abc" gives 12. Text with no
    // digits, or a number outside both the unsigned and the signed 32-bit range, gives 0. A
    // negative within range maps back to its unsigned bits.
    struct { const char* text; uint32_t value; } cases[] = {
        {"40", 40},
        {"007", 7},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"4294967295", 4294967295u},
        {"4294967296", 0},            // too large for 32 bits
        {"-1", 4294967295u},          // the editor's text of 4294967295
        {"-2147483648", 2147483648u},
        {"-2147483649", 0},           // no 32-bit value gives this text
        {"-", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(whole_number_reading(row.text), row.value);
    }
}

TEST(food_item_test, cut_to_keeps_at_most_the_limit)
{
    // NAME_LIMIT keeps 255 bytes and WEIGHT_LIMIT keeps 31; text already within the limit comes
    // back unchanged.
    EXPECT_EQ(cut_to(std::string(300, 'n'), NAME_LIMIT).size(), 255u);
    EXPECT_EQ(cut_to(std::string(40, 'w'), WEIGHT_LIMIT).size(), 31u);
    EXPECT_EQ(cut_to("0.3", WEIGHT_LIMIT), "0.3");
}

TEST(food_item_test, item_as_the_form_gives_it_rewrites_only_the_whole_numbers)
{
    FoodItem typed = pie_item();
    typed.cost = "007";
    typed.grid_width = "abc";
    typed.grid_height = "";
    typed.icon_x = "-1";  // the editor's own text of 4294967295 stays
    typed.icon_y = "12 apples";
    typed.weight = "0,40";
    // The expected item starts as a copy of the typed one, so every field not reset below must
    // come through untouched, including the weight "0,40" and icon_x.
    FoodItem expected = typed;
    expected.cost = "7";
    expected.grid_width = "0";
    expected.grid_height = "0";
    expected.icon_y = "12";
    EXPECT_EQ(item_fields(item_as_the_form_gives_it(typed)), item_fields(expected));
}
