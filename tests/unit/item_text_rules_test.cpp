/*
 * Checks the text rules that keep a food item from breaking the game's configuration files:
 * item_id_flaw for the name, item_field_flaw for the other fields, item_text_refusal and
 * invalid_model_path_refusal for the messages built on them, and model_path_is_valid for the model
 * path. Each table test runs its rows in a loop under SCOPED_TRACE, so a failure names the row it
 * came from.
 */
#include "model/item_text_rules.h"

#include "model/model_paths.h"
#include "test_support.h"

#include <functional>

using namespace std::string_literals;

// item_id_flaw gives nullopt for a usable name, else a phrase naming the first flaw from the left:
// in "bread\r\n[bread]" the CR comes before the '[', so the answer is "a line break". Bytes from
// 0x7f up pass, and so does the empty name.
TEST(item_text_rules_test, item_id_rule_names_the_first_byte_the_game_files_cannot_hold)
{
    // The name is a std::string so the row built with the s suffix keeps its zero byte and the
    // bytes after it; a const char* would stop at the zero.
    struct {
        std::string name;
        const char* what;  // nullptr: usable
    } cases[] = {
        {"Fresh Bread", nullptr},
        {"Big Loaf 2 (old) - 50% off! #1 'x' {y} $z ~w", nullptr},
        {"\xC0\xD2\xF2 \xFF", nullptr},            // bytes above 127 stay allowed
        {"", nullptr},                             // left to the "already exists" check
        {"bread];", "the character ']'"},          // would close the header early
        {"[bread", "the character '['"},
        {"bread;x", "the character ';'"},
        {"a=b", "the character '='"},
        {"a,b", "the character ','"},
        {"a:b", "the character ':'"},               // parent list in the header
        {"say \"hi\"", "the character '\"'"},       // string table id attribute
        {"a<b", "the character '<'"},
        {"a>b", "the character '>'"},
        {"Tom & Jerry", "the character '&'"},
        {"bread\r\n[bread]", "a line break"},       // the first flaw is named
        {"bread\n", "a line break"},
        {"bread\rx", "a line break"},
        {"tab\there", "a control character"},
        {"zero\0byte"s, "a control character"},
        {"\x1f", "a control character"},
        {"x\x7f", nullptr},                         // DEL is not below 0x20
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> what = item_id_flaw(row.name);
        // A row with a phrase must get exactly that phrase; a row without one must get nullopt,
        // not an empty phrase.
        if (row.what)
            EXPECT_EQ(what, std::optional<std::string>(row.what));
        else
            EXPECT_EQ(what, std::nullopt);
    }
}

// item_field_flaw names the first field, in item order, holding a line break or control byte, or a
// property line that starts, after blanks, with '['. Only the description may hold CR, LF and TAB,
// and the name is not looked at; with both the icon row and the weight broken, "weight" is named.
TEST(item_text_rules_test, field_rule_names_the_field_that_would_break_the_files)
{
    struct {
        const char* name;
        // Each row's change runs on a fresh sample item, so no row sees another row's edits.
        std::function<void(FoodItem&)> change;
        const char* field;  // nullptr: accepted
    } cases[] = {
        {"the sample item", [](FoodItem&) {}, nullptr},
        {"letters and a comma in the weight", [](FoodItem& item) { item.weight = "0,3 kg; light"; }, nullptr},
        {"line break in the weight", [](FoodItem& item) { item.weight = "0.3\r\n[bread]"; }, "weight"},
        {"lone LF in the cost", [](FoodItem& item) { item.cost = "40\n"; }, "cost"},
        {"TAB in the model path", [](FoodItem& item) { item.model = "food\\\tpie.ogf"; }, "model path"},
        {"CR in the grid width", [](FoodItem& item) { item.grid_width = "1\r"; }, "grid width"},
        {"control byte in the grid height", [](FoodItem& item) { item.grid_height = "\x01"; }, "grid height"},
        {"zero byte in the icon column", [](FoodItem& item) { item.icon_x = "1\0"s; }, "icon column"},
        {"line break in the icon row", [](FoodItem& item) { item.icon_y = "9\r\n"; }, "icon row"},
        {"CR LF and a header in a property line",
         [](FoodItem& item) { item.properties.push_back("eat_power = 1\r\n[bread]"); }, "property line"},
        {"property line that is a header", [](FoodItem& item) { item.properties = {"[bread]:x"}; }, "property line"},
        {"property line that is a header after blanks",
         [](FoodItem& item) { item.properties = {"  [bread]"}; }, "property line"},
        {"bracket later in a property line",
         [](FoodItem& item) { item.properties = {"eat_health = [0.1]"}; }, nullptr},
        {"empty property line", [](FoodItem& item) { item.properties = {""}; }, nullptr},
        {"CR LF and TAB in the description",
         [](FoodItem& item) { item.description = "Two\r\nlines\tand <b> & more"; }, nullptr},
        {"control byte in the description", [](FoodItem& item) { item.description = "bell\x07"; }, "description"},
        {"the first field in item order is named",
         [](FoodItem& item) { item.icon_y = "\n"; item.weight = "\n"; }, "weight"},
        {"name is not a field here", [](FoodItem& item) { item.name = "a\r\nb"; }, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FoodItem item = pie_item();
        row.change(item);
        const std::optional<std::string> field = item_field_flaw(item);
        if (row.field)
            EXPECT_EQ(field, std::optional<std::string>(row.field));
        else
            EXPECT_EQ(field, std::nullopt);
    }
}

// item_text_refusal returns nullopt for an acceptable item, else one sentence on the first problem
// plus an ending chosen by the source: a form asks the user to change or correct it, a package
// says nothing was installed. The name is checked before the other fields.
TEST(item_text_rules_test, refusal_texts_end_as_their_command_says)
{
    FoodItem item = pie_item();
    EXPECT_EQ(item_text_refusal(item, ItemSource::form), std::nullopt);
    EXPECT_EQ(item_text_refusal(item, ItemSource::package), std::nullopt);

    item.name = "bread];";
    item.weight = "\r\n";  // the name is refused first
    EXPECT_EQ(item_text_refusal(item, ItemSource::form),
              "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
              "Please change the name.");
    EXPECT_EQ(item_text_refusal(item, ItemSource::package),
              "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
              "Nothing was installed.");

    // With the name usable, the weight's CR LF set above is what gets refused, and the field's
    // label appears in parentheses.
    item.name = "Pie";
    EXPECT_EQ(item_text_refusal(item, ItemSource::package),
              "The package holds text that would break the game's configuration files (weight). "
              "Nothing was installed.");
    EXPECT_EQ(item_text_refusal(item, ItemSource::form),
              "The form holds text that would break the game's configuration files (weight). Please correct it.");

    // invalid_model_path_refusal quotes the path as given; the form's text also offers turning off
    // Export 3D Model.
    EXPECT_EQ(invalid_model_path_refusal("food\\con.ogf", ItemSource::package),
              "The package's model path is not a valid file name on Windows: 'food\\con.ogf'. Nothing was installed.");
    EXPECT_EQ(invalid_model_path_refusal("aux.ogf", ItemSource::form),
              "The 3D Model path is not a valid file name on Windows: 'aux.ogf'. Please correct the 3D Model "
              "path or turn off Export 3D Model.");
}

// model_path_is_valid accepts either separator and refuses an empty path, one ending in a
// separator, a component ending in a dot or blank, the characters < > | ? * " :, control bytes,
// and a reserved device name as a component's whole base. The base is the part before the first
// dot with trailing blanks dropped, compared without regard to case: "Lpt0.x.y" gives "Lpt0" and
// is refused, while "com10" and "lpt" are no device names.
TEST(item_text_rules_test, model_path_must_name_a_plain_windows_file)
{
    struct {
        std::string model;
        bool valid;
    } cases[] = {
        {"weapons\\bred\\bred.ogf", true},
        {"food/pie.ogf", true},
        {"food\\pie.ogf.old", true},
        {"food\\console.ogf", true},         // a device name only as the whole base name
        {"food\\com10.ogf", true},
        {"food\\lpt.ogf", true},
        {"food\\nul_pie.ogf", true},
        {"food\\.hidden\\pie.ogf", true},    // a leading dot is fine
        {"\xC0\xD2\\\xF2.ogf", true},
        {"food\\con.ogf", false},
        {"aux.ogf", false},
        {"com1.ogf", false},
        {"COM9", false},
        {"Lpt0.x.y", false},
        {"nul", false},
        {"NUL\\pie.ogf", false},             // a directory component too
        {"CONOUT$", false},
        {"food\\conin$.ogf", false},
        {"food\\prn .ogf", false},           // blanks before the dot are ignored by Windows
        {"food\\aux  ", false},
        {"food.\\pie.ogf", false},           // trailing dot is dropped by Windows
        {"food\\pie.ogf.", false},
        {"food \\pie.ogf", false},           // trailing blank
        {"food\\pie.ogf ", false},
        {"food\\pie<1>.ogf", false},
        {"food\\pie|1.ogf", false},
        {"food\\pie?.ogf", false},
        {"food\\*.ogf", false},
        {"food\\\"pie\".ogf", false},
        {"food\\pie.ogf:stream", false},
        {"food\\pie\r\n.ogf", false},
        {"food\\pie\x01.ogf", false},
        {"", false},                         // no file name at all
        {"food\\", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(model_path_is_valid(row.model), row.valid);
    }
}
