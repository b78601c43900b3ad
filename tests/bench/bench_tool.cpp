// The benchmark's driver: makes the inputs and runs one command per process, so that scripts/bench.sh
// can time each run from outside and read the process's peak memory.
//
//   simmerlok_bench make-game <dir> <stock dir> vanilla|modpack   the six configuration files
//   simmerlok_bench make-package <file> <MiB>                      a package with a model of that size
//   simmerlok_bench make-package <file> <MiB> <MiB> <MiB>          ... with a model, a HUD model and a
//                                                                  sheet (noise) of those sizes
//   simmerlok_bench cook <game dir>                                Cook with traders
//   simmerlok_bench install <game dir> <package file>              Install of the mapped package, as the
//                                                                  installer and simmerlok-cli do it
//   simmerlok_bench floor <file>...                                each file read once, then written
//                                                                  once through a temporary, flushed to
//                                                                  the disk, and a rename, whose folder
//                                                                  is flushed too, as a commit does
//   simmerlok_bench floor-unflushed <file>...                      the same without the two flushes
//   simmerlok_bench make-archive <file> <MiB>                      a game archive of at least that size:
//                                                                  text LZO1X-compressed by liblzo2, and
//                                                                  random bytes stored
//   simmerlok_bench extract <archive> <dir>                        simmerlok-cli archive extract
//   simmerlok_bench extract-floor <archive> <dir>                  the table read, then each file read
//                                                                  once by offset, decompressed by
//                                                                  liblzo2 and written once as above,
//                                                                  unflushed (extract commits nothing)
//   simmerlok_bench copy-floor <file> <copy> <file>...             the same floor for the files after
//                                                                  <copy>, then <file> read, hashed
//                                                                  (SHA-256) and written to <copy>
//                                                                  as the floor writes
//   simmerlok_bench icon-place <game dir>                          the used icon cells of its configuration
//                                                                  on a 2048 x 4096 sheet and the first free
//                                                                  place of 2 x 1 cells; prints the seconds
//   simmerlok_bench make-configuration <dir>                       a game configuration of about 800
//                                                                  files and 5 MB, without a fault
//   simmerlok_bench check <game dir>                               Check Game
//   simmerlok_bench read-tree <dir>                                every file under dir read once
//   simmerlok_bench make-archived-game <dir> <stock dir> <tier>    a game whose six files are only in its
//                                                                  gamedata.db0 (lzo1x_999, enciphered
//                                                                  table), with fsgame.ltx
//   simmerlok_bench archive-floor <game dir>                       its six files read from the archive
//                                                                  (liblzo2) and each written loose once
//                                                                  as the floor writes
// "install" and "extract" print the peak resident memory in bytes; every command fails loudly.
#include "check/game_check.h"
#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "gamedata/game_directory.h"
#include "gamedata/used_icon_cells.h"
#include "package/package_format.h"
#include "platform/os.h"
#include "platform/sha256.h"

#include "archive/game_archive.h"
#include "cli.h"
#include "tests/support/game_archive_writer.h"

#include <lzo/lzo1x.h>
#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

static const char* const STOCK_NAMES[] = {"trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx",
                                          "trade_dolg.ltx",   "items.ltx",        "string_table_enc_equipment.xml"};
static const char* const GAME_PATHS[] = {"/gamedata/config/misc/trade_barman.ltx", "/gamedata/config/misc/trade_ecolog.ltx",
                                         "/gamedata/config/misc/trade_freedom.ltx", "/gamedata/config/misc/trade_dolg.ltx",
                                         "/gamedata/config/misc/items.ltx",
                                         "/gamedata/config/text/eng/string_table_enc_equipment.xml"};

static int fail(const std::string& what)
{
    std::fprintf(stderr, "simmerlok_bench: %s\n", what.c_str());
    return 1;
}

static std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static FoodItem bench_item()
{
    FoodItem item;
    item.name = "Bench Bun";
    item.weight = "0.4";
    item.cost = "40";
    item.model = "food\\bench\\bench_bun.ogf";
    item.description = "Timed.";
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = {"eat_health = 0.05"};
    return item;
}

// The mod-pack tier: items.ltx grows to about 5 MB of further sections, each trade file to about 1 MB
// of lines before its list headers, so every search runs through the whole file.
static std::string grown(const std::string& stock, size_t index)
{
    const bool items = std::strcmp(STOCK_NAMES[index], "items.ltx") == 0;
    const bool trade = std::strncmp(STOCK_NAMES[index], "trade_", 6) == 0;
    std::string text;
    if (items) {
        text = stock;
        for (size_t n = 0; text.size() < 5000000; ++n)
            text += "\r\n\r\n[modpack_item_" + std::to_string(n) + "]:identity_immunities\r\nclass = II_FOOD\r\n"
                    "inv_name = modpack_item\r\ncost = 100\r\ninv_weight = 0.5\r\n";
        return text;
    }
    if (trade) {
        for (size_t n = 0; text.size() < 1000000; ++n)
            text += "; modpack note " + std::to_string(n) + " about what this trader keeps in stock\r\n";
        return text + stock;
    }
    return stock;
}

static int make_game(const std::string& directory, const std::string& stock_directory, const std::string& tier)
{
    create_directory(directory);
    for (size_t i = 0; i < std::size(STOCK_NAMES); ++i) {
        std::string stock = slurp(stock_directory + "/" + STOCK_NAMES[i]);
        if (stock.empty()) return fail("no stock file " + std::string(STOCK_NAMES[i]));
        std::string path = directory + GAME_PATHS[i];
        for (size_t slash = path.find('/', directory.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            create_directory(path.substr(0, slash));
        if (!replace_file(path, tier == "modpack" ? grown(stock, i) : stock)) return fail("cannot write " + path);
    }
    return 0;
}

static std::string noise(size_t size, unsigned state)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A model of the size given; a small HUD model and sheet, or ones of the sizes given (a sheet of
// noise is no sheet: it replaces the player's whole, as a package's other files do).
static int make_package(const std::string& path, size_t model_mebibytes, size_t hud_mebibytes = 0, size_t sheet_mebibytes = 0)
{
    const std::string model = noise(model_mebibytes << 20, 12345);
    const std::string hud_model = hud_mebibytes ? noise(hud_mebibytes << 20, 777) : std::string(4096, 'h');
    const std::string icon_sheet = sheet_mebibytes ? noise(sheet_mebibytes << 20, 999) : std::string(65536, 'i');
    std::string package = build_package(bench_item(), "bench", "none", "bench", {&model, &hud_model, &icon_sheet});
    scramble_package(package);
    return replace_file(path, package) ? 0 : fail("cannot write " + path);
}

// Text with the repeats of a configuration file, numbered so that no two blocks are alike.
static std::string bench_text(size_t size, size_t seed)
{
    std::string text;
    text.reserve(size + 256);
    for (size_t n = seed * 1000003; text.size() < size; ++n)
        text += "[bench_item_" + std::to_string(n) + "]:identity_immunities\r\ncost = " + std::to_string(n % 977) +
                "\r\ninv_weight = 0." + std::to_string(n % 13) + "\r\ndescription = enc_bench_" + std::to_string(n * 7) + "\r\n";
    text.resize(size);
    return text;
}

static std::string random_bytes(size_t size, unsigned state)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

static void put_u32(std::ofstream& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

// Written as it is made, a file at a time: chunk 0's size goes in at the end.
static int make_archive(const std::string& path, size_t mebibytes)
{
    constexpr size_t FILE_SIZE = 8 << 20;
    if (lzo_init() != LZO_E_OK) return fail("lzo_init");
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    put_u32(out, 0);
    put_u32(out, 0);
    uint64_t data_size = 0;
    std::string table;
    for (size_t n = 0; 8 + data_size < (mebibytes << 20); ++n) {
        const bool text = n % 2 == 0;
        const std::string bytes = text ? bench_text(FILE_SIZE, n) : random_bytes(FILE_SIZE, static_cast<unsigned>(n));
        std::string packed = bytes;
        if (text) {
            packed.resize(bytes.size() + bytes.size() / 16 + 64 + 3);
            lzo_uint length = packed.size();
            if (lzo1x_1_compress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 reinterpret_cast<unsigned char*>(packed.data()), &length, work.data()) != LZO_E_OK)
                return fail("lzo1x_1_compress");
            packed.resize(length);
        }
        const std::string name = text ? "config\\bench\\text_" + std::to_string(n) + ".ltx"
                                      : "textures\\bench\\noise_" + std::to_string(n) + ".dds";
        table += archive_table_entry(name, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(packed.size()),
                                     crc32_of(bytes), static_cast<uint32_t>(8 + data_size));
        out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
        data_size += packed.size();
    }
    const std::string chunk = table_chunk(table, TableCoding::worldwide);
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out.seekp(4);
    put_u32(out, static_cast<uint32_t>(data_size));
    return out.good() ? 0 : fail("cannot write " + path);
}

// The packed bytes of a file as the game's packer stores it: lzo1x_999, or as it is when that saves
// 16 bytes or fewer.
static bool packed_as_the_game_does(const std::string& bytes, std::string& packed)
{
    std::vector<unsigned char> work(LZO1X_999_MEM_COMPRESS);
    packed.resize(bytes.size() + bytes.size() / 16 + 64 + 3);
    lzo_uint length = packed.size();
    if (lzo1x_999_compress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           reinterpret_cast<unsigned char*>(packed.data()), &length, work.data()) != LZO_E_OK)
        return false;
    packed.resize(length);
    if (packed.size() + 16 >= bytes.size()) packed = bytes;
    return true;
}

static int make_archived_game(const std::string& directory, const std::string& stock_directory, const std::string& tier)
{
    if (lzo_init() != LZO_E_OK) return fail("lzo_init");
    create_directory(directory);
    std::vector<ArchiveMember> members;
    for (size_t i = 0; i < std::size(STOCK_NAMES); ++i) {
        const std::string stock = slurp(stock_directory + "/" + STOCK_NAMES[i]);
        if (stock.empty()) return fail("no stock file " + std::string(STOCK_NAMES[i]));
        ArchiveMember member;
        member.name = std::string(GAME_PATHS[i]).substr(std::string("/gamedata/").size());
        for (char& c : member.name)
            if (c == '/') c = '\\';
        member.bytes = tier == "modpack" ? grown(stock, i) : stock;
        if (!packed_as_the_game_does(member.bytes, member.packed)) return fail("lzo1x_999_compress");
        if (member.packed == member.bytes) member.packed.clear();
        members.push_back(std::move(member));
    }
    if (!replace_file(directory + "/gamedata.db0", game_archive_bytes(members, TableCoding::worldwide)) ||
        !replace_file(directory + "/fsgame.ltx", "$game_data$ = false| true| $fs_root$| gamedata\\\r\n"))
        return fail("cannot write " + directory);
    return 0;
}

// Writes bytes through a temporary and a rename; durable, the temporary is on the disk before the
// rename and the rename after it, as a commit does it.
static bool rewrite(const std::string& path, const std::string& bytes, bool durable)
{
    if (!durable) return replace_file(path, bytes);
    std::string temporary;
    FileError error;
    const std::string folder = path.substr(0, path.rfind('/'));
    return write_temporary_beside(path, bytes, temporary, error, Durability::flushed) &&
           move_file(temporary, path, true, error) && flush_directory(folder, error);
}

// Each file of the archive read once by offset and decompressed by liblzo2, then written once
// through a temporary and a rename (durable: see rewrite), under directory + mount + its name.
static int floor_of_archive(const std::string& archive_path, const std::string& directory, bool durable)
{
    GameArchive archive;
    ArchiveError error;
    if (!open_game_archive(archive_path, archive, error) || lzo_init() != LZO_E_OK) return fail("cannot open " + archive_path);
    create_directory(directory);
    for (const ArchiveEntry& entry : archive.entries) {
        if (entry.folder) continue;
        std::string packed;
        FileError file_error;
        if (!read_file_range(archive_path, entry.offset, entry.packed_size, packed, file_error)) return fail("read");
        std::string bytes;
        if (entry.size == entry.packed_size) {
            bytes.swap(packed);
        } else {
            bytes.resize(entry.size);
            lzo_uint length = bytes.size();
            if (lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packed.data()), packed.size(),
                                      reinterpret_cast<unsigned char*>(bytes.data()), &length, nullptr) != LZO_E_OK)
                return fail("lzo1x_decompress_safe " + entry.name);
        }
        std::string path = directory + "/" + native_path(entry.name);
        for (size_t slash = path.find('/', directory.size()); slash != std::string::npos; slash = path.find('/', slash + 1))
            create_directory(path.substr(0, slash));
        if (!rewrite(path, bytes, durable)) return fail("cannot write " + path);
    }
    return 0;
}


static bool write_game_file(const std::string& directory, std::string relative_path, const std::string& bytes)
{
    for (char& c : relative_path)
        if (c == '\\') c = '/';
    const std::string path = directory + relative_path;
    for (size_t slash = path.find('/', directory.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        create_directory(path.substr(0, slash));
    return replace_file(path, bytes);
}

// A configuration shaped like the game's: system.ltx includes 700 files of sections in five folders
// (some names in another letter case than on disk, as in the game), each section inheriting from one
// of the file before; one in four is an item with a model, texts and its own icon cell; 90 string
// tables hold the texts; four trade files list items.
static int make_configuration(const std::string& directory)
{
    create_directory(directory);
    const char* const folders[] = {"misc", "weapons", "creatures", "models", "scripts"};
    const size_t files = 700, sections_per_file = 10;
    std::string system = "; bench configuration\r\n#include \"bench_base.ltx\"\r\n";
    std::string trade = "[trader]\r\nbuy_condition = bench_buy\r\nbuy_supplies = supplies_start\r\n";
    std::string buy = "[bench_buy]\r\n", supplies = "[supplies_start]\r\n";
    std::vector<std::string> tables(90, "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<string_table>\r\n");
    size_t item = 0;
    for (size_t f = 0; f < files; ++f) {
        const std::string name = std::string(folders[f % 5]) + "\\bench_" + std::to_string(f) + ".ltx";
        std::string included = name;
        if (f % 50 == 0)
            for (char& c : included) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        system += "#include \"" + included + "\"\r\n";
        std::string text = "; generated file " + std::to_string(f) + " of the bench configuration\r\n";
        for (size_t s = 0; s < sections_per_file; ++s) {
            const std::string section = "bench_" + std::to_string(f) + "_" + std::to_string(s);
            const std::string parent = f == 0 ? "bench_base" : "bench_" + std::to_string(f - 1) + "_" + std::to_string(s);
            text += "\r\n[" + section + "]:" + parent + "  ; " + std::string(20, '-') + "\r\n";
            for (size_t k = 0; k < 14; ++k)
                text += "key_" + std::to_string(k) + " = value " + std::to_string(k * f) + ", \"quoted text\" // note\r\n";
            if (s % 4 == 0) {
                const std::string id = "bench_text_" + std::to_string(item);
                text += "visual = dynamics\\bench\\model_" + std::to_string(item % 10) + "\r\ninv_name = " + id +
                        "\r\ndescription = " + id + "\r\ninv_grid_width = 1\r\ninv_grid_height = 1\r\ninv_grid_x = " +
                        std::to_string(item % 40) + "\r\ninv_grid_y = " + std::to_string(item / 40) + "\r\n";
                tables[item % tables.size()] += "\t<string id=\"" + id + "\">\r\n\t\t<text>The text of bench item " +
                                                 std::to_string(item) + ", long enough to look like a description.</text>\r\n\t</string>\r\n";
                if (item % 8 == 0) {
                    buy += section + " = 0.3, 0.1\r\n";
                    supplies += section + " = 5, 1\r\n";
                }
                ++item;
            }
        }
        if (!write_game_file(directory, "\\gamedata\\config\\" + name, text)) return fail("cannot write " + name);
    }
    system += "#include \"localization.ltx\"\r\n";
    std::string localization = "[string_table]\r\nlanguage = eng\r\nfiles = ";
    for (size_t t = 0; t < tables.size(); ++t) {
        localization += (t ? ", " : "") + std::string("st_bench_") + std::to_string(t);
        if (!write_game_file(directory, "\\gamedata\\config\\text\\eng\\st_bench_" + std::to_string(t) + ".xml",
                             tables[t] + "</string_table>\r\n"))
            return fail("cannot write a string table");
    }
    for (size_t m = 0; m < 10; ++m)
        if (!write_game_file(directory, "\\gamedata\\meshes\\dynamics\\bench\\model_" + std::to_string(m) + ".ogf", "OGF"))
            return fail("cannot write a model");
    std::string dds = "DDS " + std::string(124, '\0');
    dds[13] = 16;  // height 4096
    dds[17] = 8;   // width 2048
    for (const char* trader : {TRADE_BARMAN_LTX, TRADE_ECOLOG_LTX, TRADE_DOLG_LTX, TRADE_FREEDOM_LTX})
        if (!write_game_file(directory, trader, trade + buy + supplies)) return fail("cannot write a trade file");
    if (!write_game_file(directory, SYSTEM_LTX, system) ||
        !write_game_file(directory, "\\gamedata\\config\\bench_base.ltx", "[bench_base]\r\nclass = II_FOOD\r\ncost = 1\r\n") ||
        !write_game_file(directory, "\\gamedata\\config\\localization.ltx", localization + "\r\n") ||
        !write_game_file(directory, ICON_SHEET_DDS, dds))
        return fail("cannot write the configuration");
    return 0;
}

// Reads every file under directory once; the number of bytes read.
static size_t read_tree(const std::string& directory)
{
    size_t total = 0;
    for (const std::string& name : files_in_directory(directory)) {
        std::string bytes;
        if (read_file(directory + "/" + name, bytes)) total += bytes.size();
    }
    for (const std::string& name : directories_in_directory(directory)) total += read_tree(directory + "/" + name);
    return total;
}

static long peak_resident_bytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Each file read once, then written once through a temporary and a rename (see rewrite).
static int rewrite_each(int count, char** paths, bool durable)
{
    for (int i = 0; i < count; ++i) {
        std::string bytes;
        if (!read_file(paths[i], bytes) || !rewrite(paths[i], bytes, durable)) return fail(std::string("floor ") + paths[i]);
    }
    return 0;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make-game" && argc == 5) return make_game(argv[2], argv[3], argv[4]);
    if (command == "make-package" && argc == 4) return make_package(argv[2], std::stoul(argv[3]));
    if (command == "make-package" && argc == 6)
        return make_package(argv[2], std::stoul(argv[3]), std::stoul(argv[4]), std::stoul(argv[5]));
    if (command == "cook" && argc == 3) {
        CommandOutcome outcome = cook_item_into_game(argv[2], bench_item(), true);
        return outcome.succeeded() ? 0 : fail(outcome.message);
    }
    if (command == "install" && argc == 4) {
        MappedFile package;
        if (!map_package(argv[3], package)) return fail("Failed to Alloc Bytes.");
        CommandOutcome outcome = install_package_into_game(argv[2], stored_package(package.bytes()));
        if (!outcome.succeeded()) return fail(outcome.message);
        std::printf("%ld\n", peak_resident_bytes());
        return 0;
    }
    if (command == "make-archive" && argc == 4) return make_archive(argv[2], std::stoul(argv[3]));
    if (command == "extract-floor" && argc == 4) return floor_of_archive(argv[2], argv[3], false);
    if (command == "make-archived-game" && argc == 5) return make_archived_game(argv[2], argv[3], argv[4]);
    if (command == "archive-floor" && argc == 3)
        return floor_of_archive(std::string(argv[2]) + "/gamedata.db0", std::string(argv[2]) + "/gamedata", true);
    if (command == "extract" && argc == 4) {
        std::ostringstream said;  // standard output carries the peak alone
        if (run_cli({"archive", "extract", argv[2], argv[3]}, said, std::cerr) != 0) return 1;
        std::printf("%ld\n", peak_resident_bytes());
        return 0;
    }
    if (command == "floor" && argc > 2) return rewrite_each(argc - 2, argv + 2, true);
    if (command == "floor-unflushed" && argc > 2) return rewrite_each(argc - 2, argv + 2, false);
    if (command == "copy-floor" && argc > 4) {
        if (rewrite_each(argc - 4, argv + 4, true) != 0) return 1;
        std::string bytes;
        if (!read_file(argv[2], bytes) || sha256_hex(bytes).empty() || !rewrite(argv[3], bytes, true))
            return fail(std::string("copy-floor ") + argv[2]);
        return 0;
    }
    if (command == "make-configuration" && argc == 3) return make_configuration(argv[2]);
    if (command == "icon-place" && argc == 3) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<FileFailure> failure;
        const UsedIconCells used = used_icon_cells(game_file_reader(argv[2], failure), 2048 / 50, 4096 / 50);
        if (used.sections.empty() || !first_free_place(used, 2, 1)) return fail("no icon cells used, or no place");
        std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    }
    if (command == "check" && argc == 3) {
        const GameCheck check = check_game(argv[2]);
        if (!check.checked || check.errors + check.warnings != 0) return fail(game_check_text(check, "\n"));
        return 0;
    }
    if (command == "read-tree" && argc == 3) return read_tree(argv[2]) > 0 ? 0 : fail("nothing read");
    return fail("usage: see the top of bench_tool.cpp");
}
