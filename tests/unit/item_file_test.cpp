/*
 * Checks the item file format end to end. item_file_text writes a fixed CR LF layout, and
 * parse_item_file reads it back or names the bad line and its reason without touching the item.
 * item_file_refusal turns away items the text cannot carry. save_item_file and load_item_file wrap
 * these for disk, with messages that name the path. The round-trip test ties writer and reader
 * together, so a change to either must keep text, read and text again byte-identical.
 */
#include "model/item_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Every field is text, so numbers such as "0.3" and "11" are written exactly as given, and each
// property is one whole "key = value" line.
FoodItem bread_item()
{
    FoodItem item;
    item.name = "Fresh Bread";
    item.weight = "0.3";
    item.cost = "40";
    item.model = "weapons\\bred\\bred.ogf";
    // A real CR LF, which the writer turns into the two characters backslash and n on a single
    // file line.
    item.description = "First line\r\nSecond line";
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = {"eat_health = 0.05", "eat_satiety = 0.2"};
    return item;
}

}  // namespace

TEST(item_file_test, written_file_is_byte_exact)
{
    EXPECT_EQ(item_file_text(bread_item()),
              "[item]\r\n"
              "name = Fresh Bread\r\n"
              "weight = 0.3\r\n"
              "cost = 40\r\n"
              "model = weapons\\bred\\bred.ogf\r\n"
              "description = First line\\nSecond line\r\n"
              "grid_width = 1\r\n"
              "grid_height = 1\r\n"
              "icon_x = 11\r\n"
              "icon_y = 9\r\n"
              "\r\n"
              "[properties]\r\n"
              "eat_health = 0.05\r\n"
              "eat_satiety = 0.2\r\n");

    FoodItem cleared;  // the form after Clear All: no property lines, the section is still written
    cleared.weight = "0.0";
    cleared.cost = cleared.icon_x = cleared.icon_y = "0";
    cleared.grid_width = cleared.grid_height = "1";
    EXPECT_EQ(item_file_text(cleared),
              "[item]\r\nname = \r\nweight = 0.0\r\ncost = 0\r\nmodel = \r\ndescription = \r\n"
              "grid_width = 1\r\ngrid_height = 1\r\nicon_x = 0\r\nicon_y = 0\r\n\r\n[properties]\r\n");
}

// Each item must pass item_file_refusal. Then text, read and text again must match both field by
// field and byte by byte, so writer and reader stay inverse.
TEST(item_file_test, every_item_round_trips_exactly)
{
    FoodItem empty;
    FoodItem full_limits = bread_item();
    // Each field sits exactly at its limit, so a check that counts one too many, or counts
    // escapes, would refuse it here.
    full_limits.name = std::string(NAME_LIMIT, 'n');
    full_limits.weight = std::string(WEIGHT_LIMIT, 'w');
    full_limits.cost = std::string(NUMBER_LIMIT, '9');
    full_limits.model = std::string(MODEL_LIMIT, 'm');
    // The limit counts the description's own characters (CR LF two, a backslash one), not its escapes.
    full_limits.description = std::string(DESCRIPTION_LIMIT - 2, '\\') + "\r\n";
    full_limits.properties = {std::string(PROPERTY_LINE_LIMIT, 'p')};
    FoodItem awkward = bread_item();
    awkward.name = "  Blanks kept  ";               // leading and trailing blanks are value
    awkward.weight = "0,3 = heavy";                 // a second "=" is value too
    awkward.cost = "007";                           // a package's text, not the form's reading
    awkward.model = "a\\n\\\\b.ogf";                // no escapes outside the description
    // Literal backslash-n text must come back as text and not as a line break, so the writer
    // escapes backslashes as well as line breaks; the high bytes come back unchanged.
    awkward.description = "\\n is text\r\n\r\n\\\\ C:\\x\\ \xF2\xE0";  // backslashes, high bytes
    awkward.properties = {"eat_health = 1", "eat_health = 1", " [x] = y", "k = [v]"};  // repeats, brackets

    for (const FoodItem& item : {bread_item(), empty, full_limits, awkward}) {
        SCOPED_TRACE(item.name);
        ASSERT_FALSE(item_file_refusal(item)) << *item_file_refusal(item);
        const std::string text = item_file_text(item);
        FoodItem read;
        ItemFileError error;
        ASSERT_TRUE(parse_item_file(text, read, error)) << error.line << ": " << error.reason;
        EXPECT_EQ(item_fields(read), item_fields(item));
        EXPECT_EQ(item_file_text(read), text);
    }
}

TEST(item_file_test, hand_written_files_read_leniently_where_nothing_is_lost)
{
    // LF line ends, no blanks around "=", keys in another order, blank lines, no [properties], no
    // line end after the last line.
    const std::string text = "\n[item]\nicon_y=9\nicon_x = 11\nname=Fresh Bread\nweight =0.3\ncost\t= 40\n"
                             "model = weapons\\bred\\bred.ogf\n\ndescription = First line\\nSecond line\n"
                             "grid_width = 1\ngrid_height = 1";
    FoodItem item;
    ItemFileError error;
    ASSERT_TRUE(parse_item_file(text, item, error)) << error.line << ": " << error.reason;
    // The text has no [properties] section, so the read item carries an empty property list and
    // the expected item drops bread's two lines.
    FoodItem expected = bread_item();
    expected.properties.clear();
    EXPECT_EQ(item_fields(item), item_fields(expected));
}

TEST(item_file_test, bad_files_name_their_line_and_leave_the_item_alone)
{
    const std::string head = "[item]\r\nname = Pie\r\nweight = 0.4\r\ncost = 40\r\nmodel = food\\pie.ogf\r\n";
    const std::string tail = "grid_width = 1\r\ngrid_height = 1\r\nicon_x = 11\r\nicon_y = 9\r\n";
    const std::string good_description = "description = Tasty\r\n";
    struct {
        const char* name;
        std::string text;
        size_t line;
        const char* reason;
    } cases[] = {
        {"empty file", "", 1, "no [item] section"},
        {"only properties", "[properties]\r\neat_health = 1\r\n", 1, "no [item] section"},
        {"text before the section", "name = Pie\r\n[item]\r\n", 1, "text before the [item] section"},
        {"unknown key", head + "colour = red\r\n", 6, "unknown key \"colour\""},
        {"key given twice", head + "name = Tart\r\n", 6, "\"name\" is given twice"},
        {"no equals sign", head + "description\r\n", 6, "no \"=\" after the key"},
        {"missing key", head + good_description + "grid_width = 1\r\n", 1, "the [item] section has no \"grid_height\""},
        {"unknown section", head + "[extra]\r\n", 6, "unknown section [extra]"},
        {"second item section", head + good_description + tail + "[item]\r\n", 11, "a second [item] section"},
        {"bad escape", head + "description = tab\\there\r\n", 6, "bad escape \"\\t\" in the description"},
        {"lone backslash at the end", head + "description = end\\\r\n", 6, "the description ends in a lone backslash"},
        {"name over its limit", "[item]\r\nname = " + std::string(256, 'n') + "\r\n", 2, "name is longer than 255 characters"},
        {"weight over its limit", "[item]\r\n\r\nweight = " + std::string(32, '1') + "\r\n", 3, "weight is longer than 31 characters"},
        {"description over its limit once unescaped", head + "description = " + std::string(510, 'd') + "\\n\r\n",
         6, "description is longer than 511 characters"},
        {"property line over its limit", head + good_description + tail + "[properties]\r\n" + std::string(64, 'p') + "\r\n", 12,
         "the property line is longer than 63 characters"},
        {"carriage return inside a line", head + "description = a\rb\r\n", 6, "a carriage return inside the line"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The item starts as pie_item() and must still equal it after every failure, so the reader
        // may not keep fields from a partly good file.
        FoodItem item = pie_item();
        ItemFileError error;
        EXPECT_FALSE(parse_item_file(row.text, item, error));
        EXPECT_EQ(error.line, row.line);
        EXPECT_EQ(error.reason, row.reason);
        EXPECT_EQ(item_fields(item), item_fields(pie_item()));
    }
}

// Each refusal is an item whose written text would read back differently. Examples: a break other
// than CR LF in the description, any break in the name or a property line, an empty property line,
// or one starting with "[" that would read as a section header.
TEST(item_file_test, items_the_format_cannot_carry_are_refused)
{
    struct {
        const char* name;
        void (*change)(FoodItem&);
        const char* refusal;
    } cases[] = {
        {"line break in the name", [](FoodItem& i) { i.name = "a\r\nb"; }, "name holds a line break"},
        {"lone LF in the description", [](FoodItem& i) { i.description = "a\nb"; }, "description holds a line break that is not CR LF"},
        {"lone CR ending the description", [](FoodItem& i) { i.description = "a\r"; }, "description holds a line break that is not CR LF"},
        {"name over its limit", [](FoodItem& i) { i.name = std::string(256, 'n'); }, "name is longer than 255 characters"},
        {"empty property line", [](FoodItem& i) { i.properties = {""}; }, "a property line is empty"},
        {"property line that reads as a section", [](FoodItem& i) { i.properties = {"[item]"}; }, "property line \"[item]\" begins with \"[\""},
        {"property line with a line break", [](FoodItem& i) { i.properties = {"a = 1\nb = 2"}; }, "a property line holds a line break"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FoodItem item = bread_item();
        row.change(item);
        // value_or turns an accepted item into "accepted", which matches no expected refusal, so
        // an item wrongly accepted fails with a readable value.
        EXPECT_EQ(item_file_refusal(item).value_or("accepted"), row.refusal);
    }
}

// Saving writes exactly item_file_text's bytes and loading gets the same fields back; each failure
// message names the full path.
TEST(item_file_test, files_on_disk_load_save_and_report_their_path)
{
    TempDirectory directory;
    const std::string path = directory.path() + "/bread.item";
    std::string message;
    ASSERT_TRUE(save_item_file(path, bread_item(), message)) << message;
    EXPECT_EQ(directory.read("/bread.item"), item_file_text(bread_item()));
    FoodItem item;
    ASSERT_TRUE(load_item_file(path, item, message)) << message;
    EXPECT_EQ(item_fields(item), item_fields(bread_item()));

    directory.write("/bad.item", "[item]\r\nname = Pie\r\ncolour = red\r\n");
    EXPECT_FALSE(load_item_file(directory.path() + "/bad.item", item, message));
    EXPECT_EQ(message, "The item file " + directory.path() + "/bad.item is not valid: line 3: unknown key \"colour\".");
    EXPECT_FALSE(load_item_file(directory.path() + "/missing.item", item, message));
    EXPECT_EQ(message, "The item file " + directory.path() + "/missing.item could not be read.");

    FoodItem refused = bread_item();
    refused.name = "two\nlines";
    EXPECT_FALSE(save_item_file(directory.path() + "/refused.item", refused, message));
    EXPECT_EQ(message, "The item cannot be saved as an item file: name holds a line break. Nothing was written.");
    // A refused save leaves no file at the path, as its message states.
    EXPECT_FALSE(directory.exists("/refused.item"));
    EXPECT_FALSE(save_item_file(directory.path() + "/no/such/folder.item", bread_item(), message));
}
