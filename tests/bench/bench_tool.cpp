// The benchmark's driver: makes the inputs and runs one command per process, so that scripts/bench.sh
// can time each run from outside and read the process's peak memory.
//
//   simmerlok_bench make-game <dir> <stock dir> vanilla|modpack   the six configuration files
//   simmerlok_bench make-package <file> <MiB>                      a package with a model of that size
//   simmerlok_bench cook <game dir>                                Cook with traders
//   simmerlok_bench install <game dir> <package file>              Install, as the installer does it
//   simmerlok_bench floor <file>...                                each file read once, then written
//                                                                  once through a temporary and a rename
// "install" prints the peak resident memory in bytes; every command fails loudly.
#include "gamedata/cook_command.h"
#include "package/install_command.h"
#include "package/package_format.h"
#include "platform/os.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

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

static int make_package(const std::string& path, size_t mebibytes)
{
    std::string model(mebibytes << 20, '\0');
    unsigned state = 12345;
    for (char& c : model) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    const std::string hud_model(4096, 'h'), icon_sheet(65536, 'i');
    std::string package = build_package(bench_item(), "bench", "none", "bench", {&model, &hud_model, &icon_sheet});
    scramble_package(package);
    return replace_file(path, package) ? 0 : fail("cannot write " + path);
}

static long peak_resident_bytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make-game" && argc == 5) return make_game(argv[2], argv[3], argv[4]);
    if (command == "make-package" && argc == 4) return make_package(argv[2], std::stoul(argv[3]));
    if (command == "cook" && argc == 3) {
        CommandOutcome outcome = cook_item_into_game(argv[2], bench_item(), true);
        return outcome.succeeded ? 0 : fail(outcome.message);
    }
    if (command == "install" && argc == 4) {
        std::string package;
        if (!load_package(argv[3], package)) return fail("Failed to Alloc Bytes.");
        CommandOutcome outcome = install_package_into_game(argv[2], package);
        if (!outcome.succeeded) return fail(outcome.message);
        std::printf("%ld\n", peak_resident_bytes());
        return 0;
    }
    if (command == "floor" && argc > 2) {
        for (int i = 2; i < argc; ++i) {
            std::string bytes;
            if (!read_file(argv[i], bytes) || !replace_file(argv[i], bytes)) return fail(std::string("floor ") + argv[i]);
        }
        return 0;
    }
    return fail("usage: see the top of bench_tool.cpp");
}
