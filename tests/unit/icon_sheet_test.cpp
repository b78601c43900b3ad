// The icon sheet's reader, block codec and merge, against sheets an independent writer made
// (ImageMagick, tests/support/make_icon_sheets.sh) and, natively, an independent codec (libsquish).
#include "icon_sheets.h"
#include "image/icon_merge.h"
#include "platform/little_endian.h"

#ifdef SIMMERLOK_HAVE_SQUISH
#include <squish.h>
#endif

#include <random>

namespace {

PixelRect first_level_rect(const IconCells& cells)
{
    // Cells convert to a pixel rect on the top level, so with 50-pixel cells {3, 5, 2, 1} becomes
    // the rect at 150, 250 of 100 x 50 pixels.
    return {cells.column * CELL_PIXELS, cells.row * CELL_PIXELS, cells.width * CELL_PIXELS, cells.height * CELL_PIXELS};
}

TEST(icon_sheet_test, reads_the_layout_of_each_encoding_an_independent_writer_makes)
{
    // Each row gives the encoding, top-level size and level count the reader must find in one
    // file.
    struct Row {
        const char* file;
        SheetEncoding encoding;
        uint32_t width, height;
        size_t levels;
    } rows[] = {
        {"player_dxt5.dds", SheetEncoding::dxt5, 1024, 1024, 1},
        {"player_dxt1.dds", SheetEncoding::dxt1, 1024, 1024, 1},
        {"player_rgba.dds", SheetEncoding::uncompressed, 1024, 1024, 1},
        {"player_rgb.dds", SheetEncoding::uncompressed, 1024, 1024, 1},
        {"player_dxt5_levels.dds", SheetEncoding::dxt5, 1024, 1024, 5},
        {"game_size_dxt5.dds", SheetEncoding::dxt5, 1024, 2048, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string sheet = sheet_file(row.file);
        const SheetLayout layout = layout_of(sheet);
        EXPECT_EQ(layout.encoding, row.encoding);
        EXPECT_EQ(layout.width, row.width);
        EXPECT_EQ(layout.height, row.height);
        ASSERT_EQ(layout.levels.size(), row.levels);
        // The last level ending exactly at the file's end shows that the layout accounts for every
        // byte after the header.
        EXPECT_EQ(layout.levels.back().offset + layout.levels.back().size, sheet.size());
    }
}

TEST(icon_sheet_test, pixels_are_read_as_an_independent_reader_reads_them)
{
    struct Row {
        const char* sheet;
        int tolerance;  // decoders differ in how they round a block's in-between colours
    } rows[] = {{"player_rgba", 0}, {"player_rgb", 0}, {"player_dxt5", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sheet);
        const std::string sheet = sheet_file(std::string(row.sheet) + ".dds");
        const std::string theirs = sheet_file(std::string(row.sheet) + ".rgba");
        // The whole top level, read as RGBA, is compared with the .rgba file of the same name.
        EXPECT_LE(largest_difference(read_pixels(layout_of(sheet), sheet, 0, {0, 0, 1024, 1024}),
                                     std::vector<uint8_t>(theirs.begin(), theirs.end())),
                  row.tolerance);
    }
}

TEST(icon_sheet_test, a_damaged_or_unknown_file_is_no_sheet)
{
    const std::string good = sheet_file("player_dxt5.dds");
    // Each call copies the good sheet and overwrites one little-endian 32-bit field, leaving the
    // original for the next row.
    auto with_u32 = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        put_u32_le(bytes, at, value);
        return bytes;
    };
    std::string dx10 = good;
    // The FourCC at 84 becomes DX10, which this reader must refuse.
    dx10.replace(84, 4, "DX10");
    std::string sixteen_bit = sheet_file("player_rgba.dds");
    // Offsets 88, 92 and 96 are the uncompressed format's bit count and its red and green masks.
    put_u32_le(sixteen_bit, 88, 16);
    std::string shared_mask = sheet_file("player_rgba.dds");
    put_u32_le(shared_mask, 96, 0x00FF0000);  // green where red is
    std::string half_byte_mask = sheet_file("player_rgba.dds");
    put_u32_le(half_byte_mask, 92, 0x00F00000);
    // Offset 12 is the height and 28 the level count. 12 levels exceed the 11 that a 1024-pixel
    // side halves into, and 2 levels exceed the one level the file holds.
    const std::pair<const char*, std::string> rows[] = {
        {"cut inside the header", good.substr(0, 100)},
        {"cut inside the pixels", good.substr(0, good.size() - 1)},
        {"not DDS", "PNG " + good.substr(4)},
        {"header size not 124", with_u32(4, 123)},
        {"no width", with_u32(16, 0)},
        {"a side too large to be a sheet", with_u32(12, 0x80000000)},
        {"more levels than halvings", with_u32(28, 12)},
        {"more levels than the file holds", with_u32(28, 2)},
        {"DX10", dx10},
        {"16-bit pixels", sixteen_bit},
        {"two channels in one byte", shared_mask},
        {"a channel of half a byte", half_byte_mask},
        {"empty", ""},
    };
    // Every damaged variant, as well as an empty input, must yield no layout at all.
    for (const auto& [what, bytes] : rows) EXPECT_FALSE(read_sheet_layout(bytes).has_value()) << what;
}

#ifdef SIMMERLOK_HAVE_SQUISH
TEST(icon_sheet_test, blocks_decode_as_libsquish_decodes_them)
{
    // A fixed seed gives the same 20000 blocks on each run, so a failure repeats.
    std::mt19937 random(20261213);
    const std::pair<SheetEncoding, int> encodings[] = {
        {SheetEncoding::dxt1, squish::kDxt1}, {SheetEncoding::dxt3, squish::kDxt3}, {SheetEncoding::dxt5, squish::kDxt5}};
    for (const auto& [encoding, flags] : encodings) {
        int largest = 0;
        for (int round = 0; round < 20000; ++round) {
            char block[16];
            // Each byte keeps the low 8 bits of a draw. For DXT1, only the first 8 bytes form the
            // block.
            for (char& byte : block) byte = static_cast<char>(random());
            // block_size less 8 is where the 8-byte colour part starts: 0 for DXT1, and 8 for DXT3
            // and DXT5. That part's bytes 0 and 2 are the low bytes of its two endpoint colours.
            if (round % 4 == 0) std::swap(block[block_size(encoding) - 8], block[block_size(encoding) - 6]);  // both colour orders
            const BlockPixels ours = decode_block(encoding, block);
            BlockPixels theirs;
            // libsquish writes its 16 pixels as RGBA into theirs, the same order the two results
            // are compared in.
            squish::Decompress(theirs.data(), block, flags);
            largest = std::max(largest, largest_difference({ours.begin(), ours.end()}, {theirs.begin(), theirs.end()}));
        }
        // Across all rounds of one encoding, no channel may differ by more than 2.
        EXPECT_LE(largest, 2) << "encoding " << static_cast<int>(encoding);
    }
}

TEST(icon_sheet_test, blocks_we_encode_decode_close_to_their_pixels_in_libsquish)
{
    const std::pair<SheetEncoding, int> encodings[] = {
        {SheetEncoding::dxt1, squish::kDxt1}, {SheetEncoding::dxt3, squish::kDxt3}, {SheetEncoding::dxt5, squish::kDxt5}};
    BlockPixels gradient;
    // Across the 16 pixels, red steps up by 8, green down by 6 and alpha down by 12, while blue
    // stays at 90, so pixel 15 is 160, 110, 90, 75.
    for (int pixel = 0; pixel < 16; ++pixel) {
        gradient[pixel * 4] = static_cast<uint8_t>(40 + pixel * 8);
        gradient[pixel * 4 + 1] = static_cast<uint8_t>(200 - pixel * 6);
        gradient[pixel * 4 + 2] = 90;
        gradient[pixel * 4 + 3] = static_cast<uint8_t>(255 - pixel * 12);
    }
    for (const auto& [encoding, flags] : encodings) {
        char block[16];
        encode_block(encoding, gradient, block);
        BlockPixels decoded;
        squish::Decompress(decoded.data(), block, flags);
        BlockPixels expected = gradient;
        if (encoding == SheetEncoding::dxt1)
            for (int pixel = 0; pixel < 16; ++pixel) expected[pixel * 4 + 3] = 255;  // DXT1 is encoded opaque
        // Four colours on a line through 16 shades: an error of up to a sixth of the range.
        EXPECT_LE(largest_difference({decoded.begin(), decoded.end()}, {expected.begin(), expected.end()}), 24)
            << "encoding " << static_cast<int>(encoding);
    }
}
#endif

// Both DXT5 sheets and their layouts are read once for each test.
class icon_merge_test : public testing::Test {
protected:
    const std::string player = sheet_file("player_dxt5.dds");
    const std::string package = sheet_file("package_dxt5.dds");
    const SheetLayout player_layout = layout_of(player);
    const SheetLayout package_layout = layout_of(package);
};

TEST_F(icon_merge_test, only_the_items_cells_change_and_removal_gives_the_sheet_back)
{
    const IconCells cells{3, 5, 2, 1};
    const MergedIcon merged = merge_icon(player_layout, player, package_layout, package, cells);
    // The first 128 bytes, the 4-byte magic and the 124-byte header, must come through unchanged.
    EXPECT_EQ(merged.sheet.substr(0, 128), player.substr(0, 128));
    expect_only_cells_changed(player, merged.sheet, {cells});

    // Blocks wholly inside the cells are the package's own; cut blocks hold the package's pixels
    // inside the cells and the player's outside, within what encoding a block again costs.
    const PixelRect rect = first_level_rect(cells);
    // A unit is one encoded 4 x 4 block, whole when its top-left and bottom-right pixels both lie
    // in rect. With rect spanning x 150 to 249, the block at x 38 (152 to 155) is whole, and the
    // one at 37 (148 to 151) is cut.
    for (const SheetUnit& unit : units_of_rect(player_layout, 0, rect)) {
        const bool whole = rect.contains(unit.x * 4, unit.y * 4) && rect.contains(unit.x * 4 + 3, unit.y * 4 + 3);
        if (whole) {
            // Comparing the same offset in both files assumes the two sheets share one layout.
            EXPECT_EQ(merged.sheet.substr(unit.offset, 16), package.substr(unit.offset, 16));
        }
    }
    // A 2-pixel border around rect checks that pixels just outside the cells stay the player's.
    const PixelRect around{rect.x - 2, rect.y - 2, rect.width + 4, rect.height + 4};
    const std::vector<uint8_t> got = read_pixels(player_layout, merged.sheet, 0, around);
    const std::vector<uint8_t> players = read_pixels(player_layout, player, 0, around);
    const std::vector<uint8_t> packages = read_pixels(package_layout, package, 0, around);
    int largest = 0;
    for (uint32_t y = 0; y < around.height; ++y)
        for (uint32_t x = 0; x < around.width; ++x) {
            // Each pixel is held to the package's value inside rect and the player's outside it,
            // and all three buffers share around's row width.
            const std::vector<uint8_t>& expected = rect.contains(around.x + x, around.y + y) ? packages : players;
            for (size_t channel = 0; channel < 4; ++channel) {
                const size_t at = (y * around.width + x) * 4 + channel;
                // The uint8_t channels are promoted to int, so the difference can be negative
                // before abs.
                largest = std::max(largest, std::abs(got[at] - expected[at]));
            }
        }
    EXPECT_LE(largest, 24);

    // With no other items listed, handing kept back to unmerge_icon must rebuild the player's
    // bytes exactly.
    EXPECT_EQ(unmerge_icon(merged.sheet, merged.kept, cells, {}), player);
}

TEST_F(icon_merge_test, two_items_come_out_each_with_its_own_cells)
{
    const IconCells first{3, 5, 2, 1}, second{8, 9, 1, 2};
    const MergedIcon one = merge_icon(player_layout, player, package_layout, package, first);
    // The second item is merged into the first one's result, as a second install would do.
    const MergedIcon two = merge_icon(player_layout, one.sheet, package_layout, package, second);
    expect_only_cells_changed(player, two.sheet, {first, second});

    // The first taken out while the second stays: the second's cells keep their bytes.
    const std::optional<std::string> without_first = unmerge_icon(two.sheet, one.kept, first, {second});
    ASSERT_TRUE(without_first.has_value());
    expect_only_cells_changed(player, *without_first, {second});
    // A second identical call must give the same bytes, so unmerge_icon leaves its inputs as they
    // were.
    EXPECT_EQ(*without_first, *unmerge_icon(two.sheet, one.kept, first, {second}));
    const std::vector<bool> second_units = bytes_of_cells(player_layout, player.size(), {second});
    // FAIL stops at the first changed byte in the second item's cells and names its offset.
    for (size_t i = 0; i < player.size(); ++i)
        if (second_units[i] && (*without_first)[i] != two.sheet[i]) FAIL() << "the second item's byte " << i << " changed";
    EXPECT_EQ(unmerge_icon(*without_first, two.kept, second, {}), player);

    // Newest first gives the sheet back too.
    EXPECT_EQ(unmerge_icon(*unmerge_icon(two.sheet, two.kept, second, {first}), one.kept, first, {}), player);
}

TEST_F(icon_merge_test, items_that_share_a_cut_block_keep_each_others_pixels)
{
    // Column 0 ends at pixel 50, inside the block of pixels 48 to 51: both items' cells cut it.
    const IconCells left{0, 0, 1, 1}, right{1, 0, 1, 1};
    const MergedIcon one = merge_icon(player_layout, player, package_layout, package, left);
    const MergedIcon two = merge_icon(player_layout, one.sheet, package_layout, package, right);
    // Left is removed while right stays. The shared cut block must still show the package's pixels
    // over right's cells and the player's pixels over left's, both within 24.
    const std::optional<std::string> without_left = unmerge_icon(two.sheet, one.kept, left, {right});
    ASSERT_TRUE(without_left.has_value());
    const PixelRect right_rect = first_level_rect(right), left_rect = first_level_rect(left);
    EXPECT_LE(largest_difference(read_pixels(player_layout, *without_left, 0, right_rect),
                                 read_pixels(package_layout, package, 0, right_rect)), 24);
    EXPECT_LE(largest_difference(read_pixels(player_layout, *without_left, 0, left_rect),
                                 read_pixels(player_layout, player, 0, left_rect)), 24);
}

TEST_F(icon_merge_test, an_uncompressed_sheet_takes_the_packages_pixels_exactly)
{
    const std::string rgba = sheet_file("player_rgba.dds");
    const SheetLayout layout = layout_of(rgba);
    const IconCells cells{3, 5, 2, 1};
    const MergedIcon merged = merge_icon(layout, rgba, package_layout, package, cells);
    expect_only_cells_changed(rgba, merged.sheet, {cells});
    const PixelRect rect = first_level_rect(cells);
    // On an uncompressed sheet the merged pixels equal the package's exactly, with no error from
    // encoding again.
    EXPECT_EQ(read_pixels(layout, merged.sheet, 0, rect), read_pixels(package_layout, package, 0, rect));
    EXPECT_EQ(unmerge_icon(merged.sheet, merged.kept, cells, {}), rgba);
}

TEST_F(icon_merge_test, lower_levels_are_recomputed_over_the_cells_only)
{
    // This sheet has five levels, so the merge must also write the cells on the levels below the
    // top.
    const std::string levels = sheet_file("player_dxt5_levels.dds");
    const SheetLayout layout = layout_of(levels);
    const IconCells cells{3, 5, 2, 1};
    const MergedIcon merged = merge_icon(layout, levels, package_layout, package, cells);
    expect_only_cells_changed(levels, merged.sheet, {cells});
    // The second level over the cells is the first level's 2 x 2 means, within the encoding's error.
    const PixelRect half = cells_on_levels(layout, cells)[1];
    // The top-level area read is twice half on each side, so each second-level pixel has its 2 x 2
    // square above it.
    const std::vector<uint8_t> above = read_pixels(layout, merged.sheet, 0, {half.x * 2, half.y * 2, half.width * 2, half.height * 2});
    std::vector<uint8_t> means(half.width * half.height * 4);
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x)
            for (uint32_t channel = 0; channel < 4; ++channel) {
                unsigned sum = 0;
                for (uint32_t d = 0; d < 4; ++d)
                    sum += above[((y * 2 + d / 2) * half.width * 2 + x * 2 + d % 2) * 4 + channel];
                // Adding 2 before dividing by 4 rounds to the nearest value, so sums 9 and 10 give
                // 2 and 3.
                means[(y * half.width + x) * 4 + channel] = static_cast<uint8_t>((sum + 2) / 4);
            }
    EXPECT_LE(largest_difference(read_pixels(layout, merged.sheet, 1, half), means), 24);
    // Even with the lower levels rewritten, removal restores every byte.
    EXPECT_EQ(unmerge_icon(merged.sheet, merged.kept, cells, {}), levels);
}

TEST_F(icon_merge_test, a_sheet_no_longer_of_the_layout_merged_into_is_not_taken_apart)
{
    const IconCells cells{3, 5, 2, 1};
    const MergedIcon merged = merge_icon(player_layout, player, package_layout, package, cells);
    std::string other_size = merged.sheet;
    put_u32_le(other_size, 16, 512);  // the cells still on it, in as many blocks
    // unmerge_icon gives no value when the header names another width, when the sheet is cut
    // short, or when kept has lost its first byte.
    EXPECT_FALSE(unmerge_icon(other_size, merged.kept, cells, {}).has_value());
    EXPECT_FALSE(unmerge_icon(merged.sheet.substr(0, 1000), merged.kept, cells, {}).has_value());
    EXPECT_FALSE(unmerge_icon(merged.sheet, merged.kept.substr(1), cells, {}).has_value());
}

}  // namespace
