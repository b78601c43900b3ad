// The icon sheet's part of scripts/bench.sh, natively: one command per process, each timing its own
// work from inside and printing the seconds.
//
//   simmerlok_sheet_bench make-sheet <file> <side> <seed>   a side x side DXT5 sheet of random blocks
//   simmerlok_sheet_bench merge <player> <package> <out>    both sheets read, the item's cells (2 x 1 at
//                                                           column 3, row 5) merged, the result written
//                                                           through a temporary, flushed, and a rename
//   simmerlok_sheet_bench merge-floor <player> <package> <out>  the same without the merge
//   simmerlok_sheet_bench decode <sheet> ours|libsquish     the whole first level decoded to RGBA (the
//                                                           file read first, not timed); libsquish's
//                                                           DecompressImage, run with OMP_NUM_THREADS=1
#include "image/icon_merge.h"
#include "platform/little_endian.h"
#include "platform/os.h"

#include <squish.h>

#include <chrono>
#include <cstdio>
#include <string>

static int fail(const std::string& what)
{
    std::fprintf(stderr, "simmerlok_sheet_bench: %s\n", what.c_str());
    return 1;
}

static double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

static int make_sheet(const std::string& path, uint32_t side, unsigned seed)
{
    std::string sheet(SHEET_HEADER_SIZE, '\0');
    sheet.replace(0, 4, "DDS ");
    put_u32_le(sheet, 4, 124);
    put_u32_le(sheet, 8, 0x81007);  // caps, height, width, pixel format, linear size
    put_u32_le(sheet, 12, side);
    put_u32_le(sheet, 16, side);
    put_u32_le(sheet, 20, side * side);
    put_u32_le(sheet, 76, 32);
    put_u32_le(sheet, 80, 0x4);
    sheet.replace(84, 4, "DXT5");
    put_u32_le(sheet, 108, 0x1000);
    sheet.resize(SHEET_HEADER_SIZE + static_cast<size_t>(side) * side);
    for (size_t i = SHEET_HEADER_SIZE; i < sheet.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        sheet[i] = static_cast<char>(seed >> 24);
    }
    return replace_file(path, sheet) ? 0 : fail("cannot write " + path);
}

// Read both, optionally merge, write the result durably as a commit does.
static int merge(const std::string& player_path, const std::string& package_path, const std::string& out, bool merging)
{
    const auto start = std::chrono::steady_clock::now();
    std::string player, package;
    if (!read_file(player_path, player) || !read_file(package_path, package)) return fail("cannot read the sheets");
    if (merging) {
        const std::optional<SheetLayout> player_layout = read_sheet_layout(player), package_layout = read_sheet_layout(package);
        if (!player_layout || !package_layout) return fail("not sheets");
        player = merge_icon(*player_layout, std::move(player), *package_layout, package, {3, 5, 2, 1}).sheet;
    }
    std::string temporary;
    FileError error;
    if (!write_temporary_beside(out, player, temporary, error, Durability::flushed) || !move_file(temporary, out, true, error) ||
        !flush_directory(out.substr(0, out.rfind('/')), error))
        return fail("cannot write " + out);
    std::printf("%.6f\n", seconds_since(start));
    return 0;
}

static int decode(const std::string& path, const std::string& decoder)
{
    std::string sheet;
    std::optional<SheetLayout> layout;
    if (!read_file(path, sheet) || !(layout = read_sheet_layout(sheet))) return fail("cannot read " + path);
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> pixels;
    if (decoder == "ours") {
        pixels = read_pixels(*layout, sheet, 0, {0, 0, layout->width, layout->height});
    } else {
        pixels.resize(static_cast<size_t>(layout->width) * layout->height * 4);
        squish::DecompressImage(pixels.data(), static_cast<int>(layout->width), static_cast<int>(layout->height),
                                sheet.data() + SHEET_HEADER_SIZE, squish::kDxt5);
    }
    const double seconds = seconds_since(start);
    if (pixels.empty()) return fail("nothing decoded");
    std::printf("%.6f\n", seconds);
    return 0;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make-sheet" && argc == 5)
        return make_sheet(argv[2], static_cast<uint32_t>(std::stoul(argv[3])), static_cast<unsigned>(std::stoul(argv[4])));
    if ((command == "merge" || command == "merge-floor") && argc == 5) return merge(argv[2], argv[3], argv[4], command == "merge");
    if (command == "decode" && argc == 4) return decode(argv[2], argv[3]);
    return fail("usage: see the top of sheet_bench.cpp");
}
