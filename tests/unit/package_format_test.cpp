/*
 * Checks the food-item package format end to end. build_package writes a text head of
 * separator-ended fields, followed by optional attachments between paired markers.
 * scramble_package, load_package and map_package turn that text into disk bytes and back, and the
 * readers (package_field, package_item, package_description, extract_attachment) must agree on
 * either form. Reader tests pin how fields are counted, cut to their limits and shifted by stray
 * separators. Damage tests feed every prefix and every single-byte corruption through the readers.
 * Table tests cover the path helpers for installer packages, HUD model names and model path
 * safety.
 */
#include "package/package_format.h"

#include "model/model_paths.h"
#include "test_support.h"

#include <filesystem>

using namespace std::string_literals;

// Package text written with '|' for the separator byte 0xF2, which a string literal cannot show.
static std::string bars(std::string text)
{
    // Every '|' becomes the separator, so these test packages can never hold a literal '|'.
    for (char& c : text)
        if (c == '|') c = '\xF2';
    return text;
}

static void expect_item(const FoodItem& actual, const FoodItem& expected)
{
    // Comparing field by field makes a failure name the one field that differs instead of the
    // whole item.
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.weight, expected.weight);
    EXPECT_EQ(actual.cost, expected.cost);
    EXPECT_EQ(actual.model, expected.model);
    EXPECT_EQ(actual.description, expected.description);
    EXPECT_EQ(actual.grid_width, expected.grid_width);
    EXPECT_EQ(actual.grid_height, expected.grid_height);
    EXPECT_EQ(actual.icon_x, expected.icon_x);
    EXPECT_EQ(actual.icon_y, expected.icon_y);
    EXPECT_EQ(actual.properties, expected.properties);
}

// The user name and the opening "[Food Properties]" share one field with no separator between
// them. The trailing separator after the closing marker makes a fifteenth, empty field.
static const std::string PIE_PACKAGE =
    bars("Pie|0.4|40|food\\pie.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|eat_health = 0.05|[Food Properties]|");

TEST(package_format_test, worked_example_round_trip)
{
    // An empty attachment list yields only the text head, which must match the reference byte for
    // byte.
    std::string package = build_package(pie_item(), "me", "none", "bob", {});
    ASSERT_EQ(package, PIE_PACKAGE);
    ASSERT_EQ(package.size(), 104u);

    std::string on_disk = package;
    scramble_package(on_disk);
    // Pinning the first scrambled bytes catches any change to the scrambling that a round trip
    // alone would miss.
    EXPECT_EQ(on_disk.substr(0, 8), "\x38\x01\x0D\x9A\x58\x46\x5C\x9A");

    TempDirectory directory;
    directory.write("\\Pie.zpk", on_disk);
    std::string loaded;
    // load_package must undo the scrambling, so the loaded text equals the plain package, not the
    // disk bytes.
    ASSERT_TRUE(load_package(directory.file("\\Pie.zpk"), loaded));
    EXPECT_EQ(loaded, PIE_PACKAGE);

    const char* fields[] = {"Pie", "0.4", "40", "food\\pie.ogf", "Tasty", "1", "1", "11", "9", "me", "none",
                            "bob[Food Properties]", "eat_health = 0.05", "[Food Properties]", ""};
    // Fields are numbered from 1, hence fields[k - 1].
    for (size_t k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(package_field(loaded, k), fields[k - 1]);
    }
    expect_item(package_item(loaded), pie_item());
    // The description is composed from the name, the cost followed by "ru", and fields 10 and 11
    // as author and website.
    EXPECT_EQ(package_description(loaded),
              "This will add the Pie item to your S.T.A.L.K.E.R game, it will be avalible to purchase for 40ru "
              "from all zone traders.\n\nAuthor: me\nWebsite: none");
}

TEST(package_format_test, packages_of_256_and_512_bytes_lie_unscrambled)
{
    // For package sizes of exactly 256 and 512 bytes the scrambled bytes equal the plain ones, yet
    // loading must still give back the item.
    for (size_t size : {256u, 512u}) {
        SCOPED_TRACE(size);
        FoodItem item = pie_item();
        // Only the description grows, so adding size - 104 bytes to the 104-byte reference makes
        // the package exactly size bytes long.
        item.description = "Tasty" + std::string(size - 104, 'x');
        std::string package = build_package(item, "me", "none", "bob", {});
        ASSERT_EQ(package.size(), size);
        std::string on_disk = package;
        scramble_package(on_disk);
        EXPECT_EQ(on_disk, package);

        TempDirectory directory;
        directory.write("\\Pie.zpk", on_disk);
        std::string loaded;
        ASSERT_TRUE(load_package(directory.file("\\Pie.zpk"), loaded));
        expect_item(package_item(loaded), item);
    }
}

// The installer maps the package file and unscrambles only what it reads: every reader must see
// through the scrambling exactly what it sees in the loaded package.
TEST(package_format_test, mapped_package_reads_as_the_loaded_one)
{
    // Bytes that look like the format's own: separators, zero bytes (which end the text), brackets.
    std::string model(UNSCRAMBLE_CHUNK + UNSCRAMBLE_CHUNK / 2 + 7, '\0');
    // The literal has ten bytes before its terminator, so i % 10 repeats it over one and a half
    // chunks plus 7 bytes. That forces several pieces and a short last one.
    for (size_t i = 0; i < model.size(); ++i) model[i] = "\xF2\0[Model]x"[i % 10];
    const std::string hud_model = "hud", icon_sheet = "x[IconSheet Attachment]\xF2";
    const std::string package = build_package(pie_item(), "me", "none", "bob", {&model, &hud_model, &icon_sheet});
    // A size that is not a multiple of 256 makes sure the scrambling really changes the bytes
    // here, unlike the previous test.
    ASSERT_NE(package.size() % 256, 0u);
    std::string on_disk = package;
    scramble_package(on_disk);
    TempDirectory directory;
    directory.write("\\Pie.zpk", on_disk);
    directory.write("\\empty.zpk", "");

    MappedFile file;
    // Mapping refuses a missing file and an empty one, as loading does.
    EXPECT_FALSE(map_package(directory.file("\\missing.zpk"), file));
    EXPECT_FALSE(map_package(directory.file("\\empty.zpk"), file));
    ASSERT_TRUE(map_package(directory.file("\\Pie.zpk"), file));
    // Reading through the mapping must unscramble on the fly. Sixteen fields are compared, one
    // past the text head, because attachments follow it.
    const PackageBytes mapped = stored_package(file.bytes());
    for (size_t k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(package_field(mapped, k), package_field(package, k));
    }
    expect_item(package_item(mapped), pie_item());
    EXPECT_EQ(package_description(mapped), package_description(package));

    // The result is indexed by the attachment kind cast to size_t. Each entry is empty or a view
    // of the still-scrambled content.
    const FoundAttachments found = find_attachments(mapped);
    struct { AttachmentKind kind; const std::string& bytes; } kinds[] = {
        {AttachmentKind::model, model}, {AttachmentKind::hud_model, hud_model}, {AttachmentKind::icon_sheet, icon_sheet}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.kind));
        EXPECT_EQ(extract_attachment(mapped, kind.kind), kind.bytes);
        const std::optional<PackageBytes>& attachment = found[static_cast<size_t>(kind.kind)];
        ASSERT_TRUE(attachment);
        std::string pieces;
        size_t largest = 0;
        // Concatenating the pieces must rebuild the content exactly, and no piece may exceed one
        // chunk.
        ASSERT_TRUE(unscramble_in_pieces(*attachment, [&](std::string_view piece) {
            pieces += piece;
            largest = std::max(largest, piece.size());
            return true;
        }));
        EXPECT_TRUE(pieces == kind.bytes);
        EXPECT_LE(largest, UNSCRAMBLE_CHUNK);
    }
    size_t calls = 0;
    // The callback returns false on its second call, so unscramble_in_pieces must stop there and
    // report failure rather than ask for a third piece.
    EXPECT_FALSE(unscramble_in_pieces(*found[0], [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u);  // stopped by the writer
}

TEST(package_format_test, missing_or_empty_package_does_not_load)
{
    TempDirectory directory;
    directory.write("\\empty.zpk", "");
    // A failed load must leave the output string as it was.
    std::string package = "untouched";
    EXPECT_FALSE(load_package(directory.file("\\missing.zpk"), package));
    EXPECT_FALSE(load_package(directory.file("\\empty.zpk"), package));
    EXPECT_EQ(package, "untouched");
}

TEST(package_format_test, reader_takes_fields_as_they_lie)
{
    // Each row holds a raw package and the item the reader must produce from it. The reader takes
    // nine fields, skips author, website and user, then gathers property lines until one equals
    // "[Food Properties]".
    struct {
        const char* name;
        std::string package;
        FoodItem expected;
    } cases[] = {
        {"no property lines",
         bars("Pie|0.4|40|food\\pie.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|[Food Properties]|"),
         {"Pie", "0.4", "40", "food\\pie.ogf", "Tasty", "1", "1", "11", "9", {}}},
        {"empty name",
         bars("|0.4|40|m.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|[Food Properties]|"),
         {"", "0.4", "40", "m.ogf", "Tasty", "1", "1", "11", "9", {}}},
        {"separator inside the description shifts every later field",
         bars("Pie|0.4|40|m.ogf|Ta|sty|1|1|11|9|me|none|bob[Food Properties]|eat_power = 1|[Food Properties]|"),
         {"Pie", "0.4", "40", "m.ogf", "Ta", "sty", "1", "1", "11", {"bob[Food Properties]", "eat_power = 1"}}},
        {"whole numbers not made by the editor stay text",
         bars("Pie|0.4|007|m.ogf|Tasty|+1|01|x|-9|me|none|bob[Food Properties]|[Food Properties]|"),
         {"Pie", "0.4", "007", "m.ogf", "Tasty", "+1", "01", "x", "-9", {}}},
        {"missing end marker keeps the lines read",
         bars("Pie|0.4|40|m.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|eat_power = 1|eat_health = 2|eat_sat"),
         {"Pie", "0.4", "40", "m.ogf", "Tasty", "1", "1", "11", "9", {"eat_power = 1", "eat_health = 2"}}},
        {"a zero byte ends the text",
         bars("Pie|0.4|4\0" "0|m.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|[Food Properties]|"s),
         {"Pie", "0.4", "", "", "", "", "", "", "", {}}},
        {"empty property line is carried, marker with other text is not the end",
         bars("P|w|c|m|d|1|2|3|4|a|s|u[Food Properties]||[Food Properties] |[Food Properties]|"),
         {"P", "w", "c", "m", "d", "1", "2", "3", "4", {"", "[Food Properties] "}}},
        {"fewer fields than the head", bars("Pie|0.4"), {"Pie", "", "", "", "", "", "", "", "", {}}},
        {"empty package", "", {}},
    };
    // In the shifting row, "sty" lands in grid_width, so "9", "me" and "none" are skipped as the
    // three unread fields. "bob[Food Properties]" then becomes the first property line. A field
    // counts only when its separator follows: "eat_sat", the "4" before the zero byte and the
    // "0.4" of the short package are all dropped.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        expect_item(package_item(row.package), row.expected);
    }
}

TEST(package_format_test, reader_never_gathers_more_than_the_record_holds)
{
    const std::string head = bars("Pie|0.4|40|m.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|");
    // Each 63-character line costs 64 bytes of property text, one byte going to its line end.
    const std::string a63(63, 'a'), b63(63, 'b'), c63(63, 'c'), d63(63, 'd');
    std::string many_lines;  // 10000 lines, no end marker
    // "eat_health = 0.05" is 17 characters, so each line costs 18. Fourteen lines make 252, and a
    // fifteenth would reach 270.
    for (int i = 0; i < 10000; ++i) many_lines += bars("eat_health = 0.05|");
    struct {
        const char* name;
        std::string properties;
        std::vector<std::string> expected;
    } cases[] = {
        {"three full lines fill 192 of 255; the fourth would overflow and ends the gathering",
         bars(a63 + "|" + b63 + "|" + c63 + "|" + d63 + "|x|[Food Properties]|"), {a63, b63, c63}},
        {"a 200-character property field is cut to one line", bars(std::string(200, 'k') + "|[Food Properties]|"),
         {std::string(63, 'k')}},
        {"a fourth line that fills exactly 255 is taken",
         bars(a63 + "|" + b63 + "|" + std::string(62, 'c') + "|" + d63 + "|"), {a63, b63, std::string(62, 'c'), d63}},
        {"huge property block without end marker: 14 lines of 18 fill 252",
         many_lines, std::vector<std::string>(14, "eat_health = 0.05")},
    };
    // Worked numbers: 64 + 64 + 64 = 192, and a fourth full line would make 256, over 255. In the
    // third row, 64 + 64 + 63 + 64 = 255 fits exactly.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(package_item(head + row.properties).properties, row.expected);
    }

    // Every over-long field is cut to its own limit rather than spilling into the next field.
    std::string long_fields = bars(std::string(300, 'n') + "|" + std::string(40, 'w') + "|" + std::string(40, '7') + "|" +
                                   std::string(300, 'm') + "|" + std::string(600, 'd') + "|" + std::string(40, '1') +
                                   "|1|1|1|a|s|u[Food Properties]|[Food Properties]|");
    FoodItem item = package_item(long_fields);
    EXPECT_EQ(item.name, std::string(255, 'n'));
    EXPECT_EQ(item.weight, std::string(31, 'w'));
    EXPECT_EQ(item.cost, std::string(31, '7'));
    EXPECT_EQ(item.model, std::string(259, 'm'));
    EXPECT_EQ(item.description, std::string(511, 'd'));
    EXPECT_EQ(item.grid_width, std::string(31, '1'));
}

// Applies the same size limits a reader must never exceed, whatever the input.
static void expect_within_limits(const std::string& package)
{
    FoodItem item = package_item(package);
    EXPECT_LE(item.name.size(), NAME_LIMIT);
    EXPECT_LE(item.weight.size(), WEIGHT_LIMIT);
    EXPECT_LE(item.model.size(), MODEL_LIMIT);
    EXPECT_LE(item.description.size(), DESCRIPTION_LIMIT);
    size_t text = 0;
    for (const std::string& line : item.properties) {
        EXPECT_LE(line.size(), PROPERTY_LINE_LIMIT);
        // Each line is counted with one byte for its end, matching how the reader fills the
        // property text.
        text += line.size() + 1;
    }
    EXPECT_LE(text, PROPERTY_TEXT_LIMIT);
    EXPECT_LE(package_description(package).size(), 511u);
}

TEST(package_format_test, cut_off_and_corrupted_packages_read_safely)
{
    // The attachment contents hold zero bytes and separators on purpose, so extraction cannot rely
    // on either to find their ends.
    const std::string model = "m\0\xF2od\xF2"s, hud = "\0h"s, icon = "ic\xF2\0on"s;
    FoodItem item = pie_item();
    // Property costs are 64 + 14 + 64 + 64 = 206, so all four lines fit the 255-byte property
    // text.
    item.properties = {std::string(63, 'p'), "eat_power = 1", std::string(63, 'q'), std::string(63, 'r')};
    const std::string package = build_package(item, "me", "none", "bob", {&model, &hud, &icon});
    struct {
        AttachmentKind kind;
        std::string content;
    } kinds[] = {{AttachmentKind::model, model}, {AttachmentKind::hud_model, hud}, {AttachmentKind::icon_sheet, icon}};

    // Every prefix, from empty to whole, must read within limits.
    for (size_t length = 0; length <= package.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        std::string cut = package.substr(0, length);
        expect_within_limits(cut);
        for (const auto& kind : kinds) {
            // Found whole once its closing marker is complete, never a part of it before.
            std::optional<std::string> found = extract_attachment(cut, kind.kind);
            if (found) {
                EXPECT_EQ(*found, kind.content);
            } else {
                // An attachment may be missing only while the package is cut short. The whole
                // package must yield all three.
                EXPECT_LT(length, package.size());
            }
        }
    }
    for (size_t position = 0; position < package.size(); ++position) {
        // Each byte in turn is replaced by the separator, a zero or an opening bracket, the bytes
        // the format gives meaning to.
        for (char corrupt : {'\xF2', '\0', '['}) {
            SCOPED_TRACE("byte " + std::to_string(position) + " set to " + std::to_string(corrupt));
            std::string damaged = package;
            damaged[position] = corrupt;
            expect_within_limits(damaged);
            for (const auto& kind : kinds) {
                std::optional<std::string> found = extract_attachment(damaged, kind.kind);
                if (found) {
                    // A damaged package may yield odd content, but never more bytes than it holds.
                    EXPECT_LE(found->size(), damaged.size());
                }
            }
        }
    }
}

TEST(package_format_test, attachments_come_back_byte_for_byte)
{
    // Content lies between the opening marker's separator and the separator before the closing
    // marker, so separators and zeros inside it are kept.
    struct {
        const char* name;
        std::string package;
        std::optional<std::string> model, hud_model, icon_sheet;
    } cases[] = {
        {"model pair and icon sheet holding zeros and separators",
         bars("h|[Food Properties]|[Model Attachment]|m\0|x|[Model Attachment]|[Model HUD Attachment]||\0|"
              "[Model HUD Attachment]|[IconSheet Attachment]|\0\0i|[IconSheet Attachment]|"s),
         "m\0\xF2x"s, "\xF2\0"s, "\0\0i"s},
        {"only the icon sheet", bars("h|[Food Properties]|[IconSheet Attachment]|dds|[IconSheet Attachment]|"),
         std::nullopt, std::nullopt, "dds"},
        {"no attachments", bars("h|[Food Properties]|"), std::nullopt, std::nullopt, std::nullopt},
        {"opening markers without closing ones",
         bars("[Model Attachment]|abc[Model HUD Attachment]|def|[IconSheet Attachment]|"), std::nullopt,
         std::nullopt, std::nullopt},
        {"closing marker right after the opening one, no room for content",
         bars("[Model Attachment]|[Model Attachment]|"), std::nullopt, std::nullopt, std::nullopt},
        {"empty content", bars("[IconSheet Attachment]||[IconSheet Attachment]|"), std::nullopt, std::nullopt, ""},
        {"a zero byte reads as the blank of a marker",
         bars("[Model\0Attachment]|abc|[Model Attachment]|"s), "abc", std::nullopt, std::nullopt},
    };
    // Each attachment kind is looked up independently in the same package.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(extract_attachment(row.package, AttachmentKind::model), row.model);
        EXPECT_EQ(extract_attachment(row.package, AttachmentKind::hud_model), row.hud_model);
        EXPECT_EQ(extract_attachment(row.package, AttachmentKind::icon_sheet), row.icon_sheet);
    }
}

TEST(package_format_test, build_writes_attachments_and_keeps_the_user_field_whole)
{
    FoodItem item = pie_item();
    item.properties.clear();
    // The bytes 0xF2 and zero inside these attachments must be written unchanged, not replaced.
    const std::string model = "m\0"s, hud = "\xF2h"s, icon = "i"s;
    struct {
        const char* name;
        std::string user;
        PackageAttachments attachments;
        std::string expected;
    } cases[] = {
        {"model pair and icon sheet", "bob", {&model, &hud, &icon},
         bars("Pie|0.4|40|food\\pie.ogf|Tasty|1|1|11|9|me|none|bob[Food Properties]|[Food Properties]|"
              "[Model Attachment]|m\0|[Model Attachment]|[Model HUD Attachment]||h|[Model HUD Attachment]|"
              "[IconSheet Attachment]|i|[IconSheet Attachment]|"s)},
        {"model without its HUD model is not attached; the user name's 0xF2 travels as 0x1B", "b\xF2ob",
         {&model, nullptr, &icon},
         bars("Pie|0.4|40|food\\pie.ogf|Tasty|1|1|11|9|me|none|b\x1B" "ob[Food Properties]|[Food Properties]|"
              "[IconSheet Attachment]|i|[IconSheet Attachment]|")},
    };
    // The second row shows that a model without a HUD model is dropped entirely, while the icon
    // sheet is still written.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(build_package(item, "me", "none", row.user, row.attachments), row.expected);
    }
}

// "т" is 0xF2 in Windows-1251, the separator byte: each text field carries it as 0x1B, and every
// reader gives it back; attachments keep their bytes.
TEST(package_format_test, text_fields_carry_the_separator_byte_as_0x1B)
{
    FoodItem item = pie_item();
    item.name = "\xF2\xEE\xF0\xF2";                      // торт
    item.description = "\xD1\xEB\xE0\xE4\xEA\xE8\xE9 \xF2\xEE\xF0\xF2";  // Сладкий торт
    item.properties = {"eat_health = 0.05", "; \xF2\xF2"};
    const std::string model = "m\xF2\x1B"s, hud = "h"s;
    // The author, website and user fields also contain the separator byte, so all three must be
    // rewritten as 0x1B.
    std::string package = build_package(item, "\xC0\xE2\xF2\xEE\xF0", "\xF2.example", "\xF2", {&model, &hud, nullptr});
    // model is appended raw because its own 0xF2 and 0x1B must appear unchanged, outside the bars
    // replacement.
    EXPECT_EQ(package,
              bars("\x1B\xEE\xF0\x1B|0.4|40|food\\pie.ogf|\xD1\xEB\xE0\xE4\xEA\xE8\xE9 \x1B\xEE\xF0\x1B|1|1|11|9|"
                   "\xC0\xE2\x1B\xEE\xF0|\x1B.example|\x1B[Food Properties]|eat_health = 0.05|; \x1B\x1B|"
                   "[Food Properties]|[Model Attachment]|") +
                  model + bars("|[Model Attachment]|[Model HUD Attachment]|h|[Model HUD Attachment]|"));
    // Scrambling twice gives back the plain bytes, so the readers below see the plain package.
    scramble_package(package);
    scramble_package(package);
    EXPECT_EQ(item_fields(package_item(package)), item_fields(item));
    // package_field returns 0xF2 where the package stores 0x1B.
    EXPECT_EQ(package_field(package, 10), "\xC0\xE2\xF2\xEE\xF0");
    EXPECT_EQ(package_field(package, 11), "\xF2.example");
    EXPECT_EQ(package_field(package, 12), "\xF2[Food Properties]");
    EXPECT_EQ(extract_attachment(package, AttachmentKind::model), model);
    // The 18 characters of "This will add the " plus the four name bytes make the 22 compared.
    EXPECT_EQ(package_description(package).substr(0, 22), "This will add the \xF2\xEE\xF0\xF2");
}

TEST(package_format_test, text_head_beyond_4096_bytes_is_written_whole)
{
    FoodItem item = pie_item();
    // Every text field is at its limit, and 100 property lines push the head well past 4096 bytes.
    item.name = std::string(255, 'n');
    item.description = std::string(511, 'd');
    item.properties.assign(100, std::string(63, 'p'));
    item.properties.back() = "last = 1";
    std::string package = build_package(item, std::string(127, 'a'), std::string(127, 'w'), std::string(255, 'u'), {});
    // Building writes all 100 property lines even though a reader gathers only up to 255 bytes of
    // them.
    EXPECT_EQ(package.size(), 7689u);
    EXPECT_EQ(package_field(package, 1), std::string(255, 'n'));
    // Twelve head fields plus 100 property lines put the last line at field 112 and the closing
    // marker at 113.
    EXPECT_EQ(package_field(package, 112), "last = 1");
    EXPECT_EQ(package_field(package, 113), "[Food Properties]");
}

TEST(package_format_test, description_is_cut_to_511_characters)
{
    std::string package = bars(std::string(300, 'n') + "|w|" + std::string(40, '9') + "|m|d|1|1|1|1|" +
                               std::string(300, 'a') + "|" + std::string(300, 's') + "|");
    std::string expected = "This will add the " + std::string(255, 'n') +
                           " item to your S.T.A.L.K.E.R game, it will be avalible to purchase for " +
                           std::string(31, '9') + "ru from all zone traders.\n\nAuthor: " + std::string(255, 'a');
    // Name, cost and author are first cut to their field limits, then the composed text is cut to
    // 511, so the website never appears.
    EXPECT_EQ(package_description(package), expected.substr(0, 511));
    // An empty package leaves every slot in the template empty.
    EXPECT_EQ(package_description(""),
              "This will add the  item to your S.T.A.L.K.E.R game, it will be avalible to purchase for ru from "
              "all zone traders.\n\nAuthor: \nWebsite: ");
}

TEST(package_format_test, file_base_name_ends_at_the_first_dot_of_the_file_name)
{
    struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\mods\\Pie.exe", "Pie"},
        {"C:\\a.b\\Pie.exe", "Pie"},           // a dot in a directory does not count
        {"C:\\mods\\my.pie.exe", "my"},
        {"C:\\mods\\Pie-2.0.exe", "Pie-2"},
        {"", ""},
        {"Pie.exe", "Pie"},                    // no backslash
        {"C:\\mods\\Pie", "Pie"},              // no dot
        {"C:\\mods\\.exe", ""},
        {"C:\\mods\\", ""},
        {"Z:/tmp/x/unit_tests", "unit_tests"},  // slashes separate too
    };
    // The base name starts after the last backslash or slash and ends at the first dot after it.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(file_base_name(row.path), row.expected);
    }
}

TEST(package_format_test, installer_package_is_looked_for_in_the_current_directory)
{
    // The expected path joins the current directory with "unit_tests.zpk" using the platform's
    // separator.
    std::string expected = std::filesystem::current_path().string();
#ifdef _WIN32
    expected += "\\unit_tests.zpk";
#else
    expected += "/unit_tests.zpk";
#endif
    EXPECT_EQ(installer_package_path(), expected);
}

// A browser keeps both names when the pair is downloaded again: Pie (1).exe beside Pie.zpk.
TEST(package_format_test, a_renamed_installer_finds_its_package)
{
    TempDirectory one, two;
    one.write("\\Pie.zpk", "p");
    one.write("\\Pie (1).exe", "i");
    two.write("\\Pie.zpk", "p");
    two.write("\\Cake.zpk", "c");
    // Lookup order: the exact name first, then the name without a trailing " (number)", then a
    // folder's only package. Otherwise the path for the base name is returned even if no such file
    // exists.
    struct { const TempDirectory& folder; const char* base; std::string found; } cases[] = {
        {one, "Pie", one.file("\\Pie.zpk")},
        {one, "Pie (1)", one.file("\\Pie.zpk")},
        {one, "Pie (12)", one.file("\\Pie.zpk")},
        {one, "Installer", one.file("\\Pie.zpk")},    // the folder's one package
        {two, "Pie (1)", two.file("\\Pie.zpk")},
        {two, "Pie (x)", two.file("\\Pie (x).zpk")},  // not a number; two packages: none chosen
        {two, "Installer", two.file("\\Installer.zpk")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.base);
        // Both sides pass through native_path so separator style cannot cause a mismatch.
        EXPECT_EQ(package_for_installer(row.folder.path(), row.base), native_path(row.found));
    }
}

TEST(package_format_test, hud_model_path_replaces_the_first_ogf)
{
    struct {
        const char* model;
        std::optional<std::string> expected;
    } cases[] = {
        {"weapons\\bred\\bred.ogf", "weapons\\bred\\bred_hud.ogf"},
        {"food\\pie.ogf.old", "food\\pie_hud.ogf"},
        {"a.ogf\\pie.ogf", "a_hud.ogf"},  // the directory part is searched too
        {"food\\pie.OGF", std::nullopt},  // case-sensitive
        {"food\\pie", std::nullopt},
        {"", std::nullopt},
    };
    // The first ".ogf" anywhere in the path becomes "_hud.ogf" and the rest is dropped, as
    // "a.ogf\\pie.ogf" becoming "a_hud.ogf" shows. No ".ogf" gives nullopt.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(hud_model_path(row.model), row.expected);
    }
}

TEST(package_format_test, model_paths_that_leave_the_meshes_directory_are_unsafe)
{
    struct {
        const char* model;
        bool safe;
    } cases[] = {
        {"weapons\\bred\\bred.ogf", true},
        {"food/pie.ogf", true},
        {"food\\.hidden\\pie..ogf", true},
        {".\\pie.ogf", true},
        {"", true},
        {"\\windows\\pie.ogf", false},      // absolute
        {"/etc/pie.ogf", false},
        {"\\\\server\\share\\pie.ogf", false},
        {"C:\\pie.ogf", false},             // drive
        {"C:pie.ogf", false},
        {"food\\pie.ogf:stream", false},    // any colon
        {"..\\..\\pie.ogf", false},
        {"a\\..\\b\\pie.ogf", false},
        {"a/../../pie.ogf", false},
        {"food\\..", false},
        {"...\\pie.ogf", false},            // runs of dots and blanks may mean the parent on Windows
        {"a\\.. \\pie.ogf", false},
    };
    // A path is refused when it is absolute, names a drive, holds any colon, or has a component of
    // two or more dots, with or without trailing blanks. Single-dot components and dots inside
    // names pass.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(model_path_is_safe(row.model), row.safe);
    }
}
