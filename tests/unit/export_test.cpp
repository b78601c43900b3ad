/*
 * These tests cover the checks and paths used to export a food item as a package plus an
 * installer. export_refusal checks the text fields, author and website for control bytes, for
 * marker texts the package keeps for itself, for characters the game's configuration cannot hold,
 * and for the total length of the property lines. It returns one message for the first problem
 * found, or nullopt. Alongside it, export_user_name cleans a user name, export_pair_paths derives
 * both output paths from one save path, and hud_model_relative_path finds the HUD model. The table
 * rows run under SCOPED_TRACE so a failure names its case.
 */
#include "package/export.h"

#include "test_support.h"

#include <gtest/gtest.h>

// The shared pie with a description of two lines and two property lines.
static FoodItem pie()
{
    FoodItem item = pie_item();
    // A CRLF inside the description passes: the "clean item" row expects no refusal, while a line
    // break in the website or a property line is refused.
    item.description = "Tasty.\r\nStill warm.";
    item.properties.push_back("eat_satiety = 0.2");
    return item;
}

TEST(export_test, refuses_texts_the_package_cannot_carry)
{
    struct {
        const char* name;
        // A capture-less lambda converts to this pointer. Author and website are passed separately
        // because they are not fields of FoodItem.
        void (*change)(FoodItem&, std::string& author, std::string& website);
        const char* refusal;  // nullptr: the item can be exported
    } cases[] = {
        {"clean item", [](FoodItem&, std::string&, std::string&) {}, nullptr},
        {"other Cyrillic letters, and brackets outside the name, are fine",
         [](FoodItem& i, std::string& a, std::string&) {
             // High bytes in the name and author, and brackets in the description, must not count
             // as control bytes or markers.
             i.name = "\xCF\xE8\xF0\xEE\xE3";
             i.description = "[Food]";
             a = "\xC8\xE2\xE0\xED";
         },
         nullptr},
        {"Cyrillic \"т\" (byte 0xF2, the separator) in every text field",
         [](FoodItem& i, std::string& a, std::string& w) {
             i.name = "\xF2\xEE\xF0\xF2";  // торт
             // Byte 0xF2 in every field passes. The next row's name says a package carries 0xF2 as
             // 0x1B, which is why a raw 0x1B is refused instead.
             i.description = "\xF2\xE5\xF1\xF2";
             i.model = "food\\\xF2.ogf";
             i.properties.push_back("eat_alcohol = \xF2");
             a = "\xCF\xE5\xF2\xF0";
             w = "www.\xF2.example";
         },
         nullptr},
        {"a control byte in the author: a package carries 0xF2 as 0x1B",
         [](FoodItem&, std::string& a, std::string&) { a = "me\x1B"; },
         "The Author contains a control character (byte 0x1B), which an item package cannot carry. Please remove it."},
        {"a line break in the website", [](FoodItem&, std::string&, std::string& w) { w = "a\r\nb"; },
         "The Website contains a control character (byte 0x0D), which an item package cannot carry. Please remove it."},
        {"0x1B in the name is a control byte the game's files cannot hold",
         [](FoodItem& i, std::string&, std::string&) { i.name = "Pie\x1B"; },
         "The item name cannot be used: the game's configuration files cannot hold a control character in it. "
         "Please change the name."},
        {"property line equal to the end marker",
         [](FoodItem& i, std::string&, std::string&) { i.properties.insert(i.properties.begin(), "[Food Properties]"); },
         "A line of the Food Properties contains the text \"[Food Properties]\", which an item package keeps "
         "for its own use. Please remove it."},
        {"attachment marker in a property line",
         [](FoodItem& i, std::string&, std::string&) { i.properties[1] = "note = [IconSheet Attachment]"; },
         "A line of the Food Properties contains the text \"[IconSheet Attachment]\", which an item package "
         "keeps for its own use. Please remove it."},
        {"end marker in the description",
         [](FoodItem& i, std::string&, std::string&) { i.description = "Made with [Food Properties] inside."; },
         "The Food Description contains the text \"[Food Properties]\", which an item package keeps for its "
         "own use. Please remove it."},
        {"model marker in the name", [](FoodItem& i, std::string&, std::string&) { i.name = "[Model Attachment]"; },
         "The Food Name contains the text \"[Model Attachment]\", which an item package keeps for its own use. "
         "Please remove it."},
        {"HUD marker in the model",
         [](FoodItem& i, std::string&, std::string&) { i.model = "x[Model HUD Attachment].ogf"; },
         "The Food 3D Model contains the text \"[Model HUD Attachment]\", which an item package keeps for its "
         "own use. Please remove it."},
        {"icon sheet marker in the website",
         [](FoodItem&, std::string&, std::string& w) { w = "see [IconSheet Attachment]"; },
         "The Website contains the text \"[IconSheet Attachment]\", which an item package keeps for its own "
         "use. Please remove it."},
        {"name the game's files cannot hold",
         [](FoodItem& i, std::string&, std::string&) { i.name = "bread];"; },
         "The item name cannot be used: the game's configuration files cannot hold the character ']' in it. "
         "Please change the name."},
        {"line break in a property line",
         [](FoodItem& i, std::string&, std::string&) { i.properties[0] = "eat_health = 1\r\n[bread]"; },
         "The form holds text that would break the game's configuration files (property line). Please correct it."},
        {"property lines of 255 characters in all, a line feed after each",
         [](FoodItem& i, std::string&, std::string&) {
             // 63 + 63 + 63 + 62 = 251 characters plus four line feeds makes 255, the most an
             // installer takes.
             i.properties = {std::string(63, 'a'), std::string(63, 'b'), std::string(63, 'c'), std::string(62, 'd')};
         },
         nullptr},
        {"property lines of 256 characters in all: an installer would drop the last",
         [](FoodItem& i, std::string&, std::string&) {
             // 4 × 63 = 252 plus four line feeds makes 256, one over the limit. The message
             // reports that total.
             i.properties = {std::string(63, 'a'), std::string(63, 'b'), std::string(63, 'c'), std::string(63, 'd')};
         },
         "The Food Properties hold 256 characters in all, counting a line feed after each line; an installer "
         "takes at most 255. Please remove a line."},
        {"the first field in package order is named",
         [](FoodItem& i, std::string& a, std::string&) {
             // Three faults at once: a marker in the description, a marker in the name and a
             // control byte in the author. Only the name's fault is reported, so the name is
             // checked before the other two.
             i.description = "[Food Properties]";
             i.name = "[Model Attachment]";
             a = "\x1B";
         },
         "The Food Name contains the text \"[Model Attachment]\", which an item package keeps for its own use. "
         "Please remove it."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row starts from a fresh pie with author "me" and website "none", so one row's
        // change never carries into the next.
        FoodItem item = pie();
        std::string author = "me";
        std::string website = "none";
        row.change(item, author, website);
        const std::optional<std::string> refusal = export_refusal(item, author, website);
        // Comparing optionals checks both that a refusal exists and its exact wording.
        if (row.refusal)
            EXPECT_EQ(refusal, std::optional<std::string>(row.refusal));
        else
            EXPECT_EQ(refusal, std::nullopt);
    }
}

TEST(export_test, user_name_keeps_cyrillic_drops_control_bytes_and_is_cut_to_255)
{
    EXPECT_EQ(export_user_name("bob"), "bob");
    EXPECT_EQ(export_user_name("\xCF\xE5\xF2\xF0\xEE\xE2"), "\xCF\xE5\xF2\xF0\xEE\xE2");
    // The ESC byte and the tab are both removed, leaving "bob".
    EXPECT_EQ(export_user_name("b\x1Bo\tb"), "bob");
    // A name of 300 characters is cut to its first 255.
    EXPECT_EQ(export_user_name(std::string(300, 'u')), std::string(255, 'u'));
}

TEST(export_test, pair_is_named_after_directory_and_base_name)
{
    struct {
        const char* save_path;
        const char* package_path;
        const char* installer_path;
    } cases[] = {
        {"C:\\out\\Pie.exe", "C:\\out\\Pie.zpk", "C:\\out\\Pie.exe"},
        {"C:\\out\\Pie-2.0.exe", "C:\\out\\Pie-2.zpk", "C:\\out\\Pie-2.exe"},     // from the first dot on
        {"C:\\a.b\\my.pie.exe", "C:\\a.b\\my.zpk", "C:\\a.b\\my.exe"},           // a dotted directory stays
        {"Z:\\tmp\\out\\Pie", "Z:\\tmp\\out\\Pie.zpk", "Z:\\tmp\\out\\Pie.exe"},  // no dot at all
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.save_path);
        // Both paths share the save path's directory; the base name gets .zpk for the package and
        // .exe for the installer.
        const ExportPair pair = export_pair_paths(row.save_path);
        EXPECT_EQ(pair.package_path, row.package_path);
        EXPECT_EQ(pair.installer_path, row.installer_path);
    }
}

TEST(export_test, hud_model_is_found_only_for_an_ogf_model)
{
    EXPECT_EQ(hud_model_relative_path("weapons\\bred\\bred.ogf"),
              std::optional<std::string>("\\gamedata\\meshes\\weapons\\bred\\bred_hud.ogf"));
    // The name is cut at its first dot, so pie.ogf.old still gives pie_hud.ogf under
    // gamedata\meshes.
    EXPECT_EQ(hud_model_relative_path("food\\pie.ogf.old"), std::optional<std::string>("\\gamedata\\meshes\\food\\pie_hud.ogf"));
    // An upper-case .OGF gives nothing, so the .ogf match is case-sensitive. An empty model also
    // gives nothing.
    EXPECT_EQ(hud_model_relative_path("food\\pie.OGF"), std::nullopt);
    EXPECT_EQ(hud_model_relative_path(""), std::nullopt);
}
