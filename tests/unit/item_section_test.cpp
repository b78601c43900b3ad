/*
 * Checks item_section_text, which builds the items.ltx block for a food item, and the two checks
 * that tell whether a name is already taken. item_defined_in searches the file text for the name
 * as typed and also for a section named by the item id; ltx_text_has_section matches section
 * headers the way the game reads them. fresh_bread fills every field with fixed text, and
 * BLOCK_HEAD and BLOCK_TAIL hold the expected block around its property lines.
 */
#include "gamedata/item_section.h"

#include "test_support.h"

static FoodItem fresh_bread(std::vector<std::string> properties)
{
    FoodItem item;
    item.name = "Fresh Bread";
    item.weight = "0.3";
    item.cost = "40";
    item.model = "weapons\\bred\\bred.ogf";
    // The block never shows this text: its description line names the string-table id built from
    // the item id.
    item.description = "not written here";
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = std::move(properties);
    return item;
}

// The block starts with two CR LF so that it stands apart from whatever it is appended to; "Fresh
// Bread" gives the id fresh_bread in the header, the spawn path and the description key.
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

// The property lines go between head and tail, each ending in CR LF.
static const char* const BLOCK_TAIL =
    "slot = 4\r\n"
    "animation_slot = 4\r\n"
    "hud = wpn_vodka_hud\r\n";

// Ends without a line end, holds "Bread" only as an inv_name value, and has sections whose ids
// differ from their names.
static const char* const STAND_IN_ITEMS =
    "; stand-in items.ltx\r\n"
    "[bread_a]:identity_immunities\r\n"
    "inv_name = Bread\r\n"
    "[bread]:identity_immunities\r\n"
    "inv_name = Bread\r\n"
    "[energy_drink]:vodka\r\n"
    "cost = 10";

TEST(item_section_test, block_is_byte_exact)
{
    struct {
        const char* name;
        std::vector<std::string> properties;
        std::string property_lines;
    } cases[] = {
        {"two properties", {"eat_health = 0.05", "eat_portions_num = -1"}, "eat_health = 0.05\r\neat_portions_num = -1\r\n"},
        {"no properties", {}, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item_section_text(fresh_bread(row.properties)), BLOCK_HEAD + row.property_lines + BLOCK_TAIL);
    }
}

TEST(item_section_test, empty_name_gives_empty_header)
{
    // An empty name gives an empty id, so the header becomes "[]:identity_immunities".
    std::string text = item_section_text(FoodItem());
    EXPECT_EQ(text.substr(0, 4), "\r\n\r\n");
    EXPECT_NE(text.find("\r\n[]:identity_immunities\r\n"), std::string::npos);
}

TEST(item_section_test, name_is_searched_in_the_text_as_typed)
{
    struct { const char* name; bool defined; } cases[] = {
        {"Bread", true},      // an inv_name
        {"inv_name", true},   // a key; no such section
        {"a", true},          // a single letter occurs somewhere
        {"Fresh Bread", false},
        {"INV_NAME", false},  // case matters for the text, and [inv_name] is no section
        {"", true},           // the empty name occurs in any non-empty file
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item_defined_in(STAND_IN_ITEMS, row.name), row.defined);
    }
}

TEST(item_section_test, nothing_counts_in_an_empty_text_or_after_a_zero_byte)
{
    EXPECT_FALSE(item_defined_in("", ""));
    EXPECT_FALSE(item_defined_in("", "Bread"));
    // The string is 20 bytes with a zero after "abc"; the search stops at that zero, so neither
    // "Hidden" nor [hidden] behind it is seen.
    EXPECT_FALSE(item_defined_in(std::string("abc\0Hidden\r\n[hidden]", 20), "Hidden"));
}

TEST(item_section_test, empty_name_is_defined_in_a_file_that_starts_with_a_zero_byte)
{
    // Eight bytes: a zero, then "[bread]". The empty name still counts, but the section behind the
    // zero does not.
    const std::string items("\0[bread]", 8);
    EXPECT_TRUE(item_defined_in(items, ""));
    EXPECT_FALSE(item_defined_in(items, "bread"));
}

TEST(item_section_test, appended_name_is_found_afterwards)
{
    ASSERT_FALSE(item_defined_in(STAND_IN_ITEMS, "Fresh Bread"));
    // The appended block's inv_name line carries the name, so the text search finds it.
    EXPECT_TRUE(item_defined_in(STAND_IN_ITEMS + item_section_text(fresh_bread({})), "Fresh Bread"));
}

TEST(item_section_test, a_name_whose_item_id_is_an_existing_section_counts_as_defined)
{
    const std::string items = STAND_IN_ITEMS + std::string("\r\n; see [cheese_wheel] later\r\n  [kolbasa_a]:x");
    struct { const char* name; bool defined; } cases[] = {
        {"bread a", true},         // [bread_a] heads a section; "bread a" occurs nowhere
        {"Energy Drink", true},    // parent after the colon does not matter
        {"kolbasa a", true},       // header after leading blanks
        {"cheese wheel", false},   // only mentioned inside a comment
        {"tasty bun", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The name itself occurs nowhere, so a true result can only come from the section lookup
        // by id, e.g. "bread a" to [bread_a].
        EXPECT_EQ(items.find(row.name), std::string::npos);
        EXPECT_EQ(item_defined_in(items, row.name), row.defined);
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
    const std::string items = "[MedKit]:identity_immunities ; stock\r\ncost = 1";
    // Both spellings give the id that [MedKit] names when case is ignored; "medkit 2" gives an id
    // that no section has.
    EXPECT_TRUE(item_defined_in(items, "MEDKIT"));
    EXPECT_TRUE(item_defined_in(items, "medkit"));
    EXPECT_FALSE(item_defined_in(items, "medkit 2"));
}
