// simmerlok-cli's commands, run in-process with their own streams and, at the end, as the real
// program: exit statuses, what goes to standard output and error, and what is written.
#include "cli_run.h"
#include "game_discovery.h"

#include "commit_stop.h"
#include "gamedata/game_lock.h"
#include "gamedata/transaction.h"
#include "model/item_file.h"
#include "package/package_format.h"
#include "platform/ascii.h"
#include "stock_source.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Sets or clears a variable of this process's environment. cli() calls and child programs started
// afterwards see it. An empty value unsets it on both platforms.
void set_environment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());  // an empty value removes the variable
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

// Game files with zero bytes and separator bytes inside, as real ones have.
const std::string MODEL_BYTES("OGF\0\x01" "bread\xF2" "mesh", 15);
// The lengths are given so the zero bytes stay inside the strings: 15, 9 and 13 are the byte
// counts inspect reports. MODEL_BYTES's literal is split after \x01 so the b after it is not read
// as another hex digit.
const std::string HUD_MODEL_BYTES("OGF\0\0hud\xF2", 9);
const std::string ICON_SHEET_BYTES("DDS \x7C\0\0\0sheet", 13);

const char* const PIE_ITEM_FILE =
    "[item]\r\nname = Pie\r\nweight = 0.4\r\ncost = 40\r\nmodel = food\\pie.ogf\r\ndescription = Tasty\r\n"
    "grid_width = 1\r\ngrid_height = 1\r\nicon_x = 11\r\nicon_y = 9\r\n\r\n[properties]\r\neat_health = 0.05\r\n";

// No game can be found unless a test gives one: no SIMMERLOK_GAME, no registry value, and on Linux
// a Wine prefix without the game and a home directory without Steam.
class cli_test : public testing::Test {
protected:
    TempDirectory files;
    TempDirectory empty_prefix;
    TempDirectory home;

    // Clears every source game discovery could use, so each test starts with no game:
    // SIMMERLOK_GAME is unset, WINEPREFIX and HOME point at empty folders, and no registry install
    // path is set.
    void SetUp() override
    {
        set_environment("SIMMERLOK_GAME", "");
        set_environment("WINEPREFIX", empty_prefix.path());
        set_environment("HOME", home.path());
        set_registry_install_path("");
    }
    // Clears the two settings a test may give that would otherwise outlive it. WINEPREFIX and HOME
    // are set again by the next SetUp.
    void TearDown() override
    {
        set_environment("SIMMERLOK_GAME", "");
        set_registry_install_path("");
    }

    // A path under files with forward slashes. files.write and files.read take the same name with
    // a leading slash.
    std::string path(const std::string& name) const { return files.path() + "/" + name; }

    // A package as the editor writes it, scrambled, on disk under name.
    std::string write_package(const std::string& name, const FoodItem& item, const PackageAttachments& attachments)
    {
        std::string package = build_package(item, "me", "example.org", "bob", attachments);
        // The package is scrambled as Export leaves it on disk, so the CLI reads what a user would
        // download.
        scramble_package(package);
        files.write("/" + name, package);
        return path(name);
    }
};

}  // namespace

TEST_F(cli_test, usage_errors_exit_2_and_help_exits_0)
{
    // With status 0 the expected text must be on standard output, otherwise on standard error, and
    // the other stream must be empty. Help is honoured even after a bad option.
    struct { const char* name; std::vector<std::string> arguments; int status; const char* said; } cases[] = {
        {"no command", {}, 2, "Usage: simmerlok-cli COMMAND"},
        {"unknown command", {"bake", "x"}, 2, "unknown command bake"},
        {"unknown option", {"inspect", "a.zpk", "--colour"}, 2, "unknown option --colour"},
        {"flag of another command", {"debug", "a.item", "--json"}, 2, "unknown option --json"},
        {"missing argument", {"export", "a.item"}, 2, "expected 2 arguments, got 1"},
        {"extra argument", {"inspect", "a.zpk", "b.zpk"}, 2, "expected 1 argument, got 2"},
        {"option without its value", {"debug", "a.item", "--game"}, 2, "--game needs a value"},
        {"option twice", {"debug", "a.item", "--game", "x", "--game=y"}, 2, "--game is given twice"},
        {"tool help", {"--help"}, 0, "simmerlok-cli --version"},
        {"version", {"--version"}, 0, "simmerlok-cli " SIMMERLOK_VERSION "\n"},
        {"inspect help", {"inspect", "--help"}, 0, "Usage: simmerlok-cli inspect PACKAGE.zpk"},
        {"debug help despite a bad option", {"debug", "--bad", "-h"}, 0, "Usage: simmerlok-cli debug ITEM.item"},
        {"export help", {"export", "--help"}, 0, "--installer FILE"},
        {"archive without its verb", {"archive", "x.db0"}, 2, "unknown command archive"},
        {"extract without a folder", {"archive", "extract", "x.db0"}, 2, "expected at least 2 arguments, got 1"},
        {"list with a name", {"archive", "list", "x.db0", "a.ltx"}, 2, "expected 1 argument, got 2"},
        {"archive extract help", {"archive", "extract", "--help"}, 0, "Usage: simmerlok-cli archive extract ARCHIVE DIR [NAME...]"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const CliRun run = cli(row.arguments);
        EXPECT_EQ(run.status, row.status);
        // The stream is picked by the expected status; the other one must hold nothing.
        EXPECT_NE((row.status == 0 ? run.out : run.err).find(row.said), std::string::npos) << run.out << run.err;
        EXPECT_EQ((row.status == 0 ? run.err : run.out), "");
    }
}

TEST_F(cli_test, inspect_shows_the_package_with_attachment_sizes_and_digests)
{
    const std::string package = write_package("pie.zpk", pie_item(), {&MODEL_BYTES, &HUD_MODEL_BYTES, &ICON_SHEET_BYTES});
    const CliRun run = cli({"inspect", package, "--item", path("pie.item")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The attachment targets follow the model path: food\pie.ogf gives pie.ogf and pie_hud.ogf
    // under \gamedata\meshes, and the icon sheet goes to its fixed path. The sizes 15, 9 and 13
    // are the three byte strings' lengths.
    EXPECT_EQ(run.out,
              "Package:     " + package + "\n"
              "Name:        Pie\n"
              "Weight:      0.4\n"
              "Cost:        40\n"
              "Model:       food\\pie.ogf\n"
              "Description: Tasty\n"
              "Grid:        1 x 1\n"
              "Icon:        11, 9\n"
              "Author:      me\n"
              "Website:     example.org\n"
              "Exported by: bob\n"
              "Properties:  1\n"
              "    eat_health = 0.05\n"
              "Attachments: 3\n"
              "    model \\gamedata\\meshes\\food\\pie.ogf, 15 bytes, SHA-256 "
              "6d0e2fc043cef8c8e50f041b1e0a36ec475368bbcb914a5ca9e2b93e5c708364\n"
              "    hud_model \\gamedata\\meshes\\food\\pie_hud.ogf, 9 bytes, SHA-256 "
              "0927b8b6ceab046807a33d1c162e6e0dec0821666db970bf941b0c00066a343f\n"
              "    icon_sheet \\gamedata\\textures\\ui\\ui_icon_equipment.dds, 13 bytes, SHA-256 "
              "7aa8b27bc158a75a9fbb087f6d05b57d0578864c5de25d47073c2dca5520fc0b\n"
              "Install:     would accept it\n");
    EXPECT_EQ(run.err, "");
    // --item also writes the package's item as an item file, byte for byte the text other tests
    // read and write.
    EXPECT_EQ(files.read("/pie.item"), PIE_ITEM_FILE);

    const CliRun json = cli({"inspect", package, "--json"});
    EXPECT_EQ(json.status, 0);
    // --json prints the same report as JSON. Attachments keep the order model, HUD model, icon
    // sheet, so index 2 is the sheet and index 0 carries the model's digest.
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["name"], "Pie");
    EXPECT_EQ(report["exported_by"], "bob");
    EXPECT_EQ(report["properties"], nlohmann::json::array({"eat_health = 0.05"}));
    EXPECT_EQ(report["attachments"][2]["kind"], "icon_sheet");
    EXPECT_EQ(report["attachments"][2]["size"], 13);
    EXPECT_EQ(report["attachments"][0]["sha256"], "6d0e2fc043cef8c8e50f041b1e0a36ec475368bbcb914a5ca9e2b93e5c708364");
    EXPECT_EQ(report["install"]["accepted"], true);
}

TEST_F(cli_test, hostile_packages_are_refused_or_read_safely_by_inspect)
{
    FoodItem escaping = pie_item();
    escaping.model = "..\\..\\..\\bin\\evil.ogf";
    FoodItem drive = pie_item();
    drive.model = "C:\\Windows\\evil.ogf";
    // Cut to 20 bytes, the package still shows what it holds so far (cost 40, then an empty model
    // and description), and inspect exits 1.
    std::string cut_off = build_package(pie_item(), "me", "", "bob", {});
    cut_off.resize(20);  // ends inside the model path
    scramble_package(cut_off);
    // An attachment marker with no closing part is not counted: inspect shows 0 attachments and
    // exits 0.
    std::string unclosed = build_package(pie_item(), "me", "", "bob", {}) + "[Model Attachment]\xF2" "bytes";
    scramble_package(unclosed);
    files.write("/cut_off.zpk", cut_off);
    files.write("/unclosed.zpk", unclosed);
    files.write("/empty.zpk", "");

    // For an escaping model path inspect still prints the report, with Install refusing it, but
    // exits 1 with the message Install itself would give.
    const char* const OUTSIDE = "The package's model path points outside the game's meshes directory. Nothing was installed.\n";
    struct { const char* name; std::string package; int status; std::string err; const char* shown; } cases[] = {
        {"model path climbing out", write_package("up.zpk", escaping, {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}), 1,
         OUTSIDE, "Install:     would refuse it\n"},
        {"model path with a drive", write_package("drive.zpk", drive, {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}), 1,
         OUTSIDE, "Install:     would refuse it\n"},
        {"cut off inside the text", path("cut_off.zpk"), 1,
         "The package ends before its fields do: it is damaged or incomplete. Download it again.\n",
         "Cost:        40\nModel:       \nDescription: \n"},
        {"attachment never closed", path("unclosed.zpk"), 0, "", "Attachments: 0\n"},
        {"empty file", path("empty.zpk"), 1, "The package " + path("empty.zpk") + " could not be read (missing, unreadable or empty).\n", ""},
        {"no such file", path("none.zpk"), 1, "The package " + path("none.zpk") + " could not be read (missing, unreadable or empty).\n", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const CliRun run = cli({"inspect", row.package});
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        EXPECT_NE(run.out.find(row.shown), std::string::npos) << run.out;
    }
    // The JSON form marks the escaping package not accepted, and the cut package's text report
    // gives the reason Install would refuse it.
    EXPECT_EQ(cli({"inspect", path("up.zpk"), "--json"}).out.find("\"accepted\": false") != std::string::npos, true);
    EXPECT_NE(cli({"inspect", path("cut_off.zpk")}).out.find(
                  "Install:     would refuse it: the package ends before its fields do (damaged or incomplete).\n"),
              std::string::npos);
}

// A failed download ends anywhere: cut after six fields it must not go in with the rest empty.
TEST_F(cli_test, install_refuses_a_package_cut_short_changing_nothing)
{
    TempDirectory game;
    write_stock_game(game);
    std::string package = build_package(pie_item(), "me", "example.org", "bob", {});
    // Each find starts just past the previous separator, so after six rounds sixth indexes the
    // byte after the sixth separator. Resizing there keeps six whole fields and drops the rest.
    size_t sixth = 0;
    for (int k = 0; k < 6; ++k) sixth = package.find(PACKAGE_SEPARATOR, sixth) + 1;
    package.resize(sixth);
    scramble_package(package);
    files.write("/cut.zpk", package);
    const auto before = game.tree();
    const CliRun run = cli({"install", path("cut.zpk"), "--game", game.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The package ends before its fields do: it is damaged or incomplete. Download it again.\n");
    // expect_same_tree compares every path and its bytes, so even one partly written file fails
    // the test.
    expect_same_tree(game.tree(), before);
}

TEST_F(cli_test, inspect_item_refuses_what_an_item_file_cannot_hold)
{
    FoodItem split = pie_item();
    // A name with a line break cannot be one item-file line. The refusal comes before the file is
    // made, so split.item never appears.
    split.name = "two\nlines";
    const CliRun run = cli({"inspect", write_package("split.zpk", split, {}), "--item", path("split.item")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The item cannot be saved as an item file: name holds a line break. Nothing was written.\n");
    EXPECT_FALSE(files.exists("/split.item"));
}

TEST_F(cli_test, bad_item_files_are_refused_naming_file_and_line)
{
    files.write("/colour.item", "[item]\r\nname = Pie\r\ncolour = red\r\n");
    files.write("/escape.item", std::string(PIE_ITEM_FILE).replace(81, 5, "Ta\\sty"));
    files.write("/installer.exe", "MZ");
    struct { const char* name; std::vector<std::string> arguments; std::string err; } cases[] = {
        {"unknown key", {"debug", path("colour.item")},
         "The item file " + path("colour.item") + " is not valid: line 3: unknown key \"colour\".\n"},
        {"bad escape", {"export", path("escape.item"), path("out.exe"), "--installer", path("installer.exe")},
         "The item file " + path("escape.item") + " is not valid: line 6: bad escape \"\\s\" in the description.\n"},
        {"missing file", {"debug", path("none.item")}, "The item file " + path("none.item") + " could not be read.\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const CliRun run = cli(row.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.out, "");
    }
    // The export stopped while reading the item file, so no package was written beside the wanted
    // exe.
    EXPECT_FALSE(files.exists("/out.zpk"));
}

TEST_F(cli_test, debug_reports_as_the_editor_and_looks_for_the_model_in_the_game)
{
    files.write("/pie.item", PIE_ITEM_FILE);
    // The command line ends lines with LF where the editor's report uses CR-LF. eat_health is in
    // the file, so five keys are missing.
    const std::string missing_properties =
        "warning: missing 'eat_satiety' property.\n"
        "warning: missing 'eat_power' property.\n"
        "warning: missing 'eat_radiation' property.\n"
        "warning: missing 'wounds_heal_perc' property.\n"
        "warning: missing 'eat_portions_num' property.\n"
        "\n--------------------------------------\n";

    const CliRun without_game = cli({"debug", path("pie.item")});
    EXPECT_EQ(without_game.status, 0);
    // Without a game the model cannot be looked for. The report adds the unresolved-model warning,
    // a note goes to standard error, and the status stays 0 because only warnings were found.
    EXPECT_EQ(without_game.out, "warning: model path unresolved.\n" + missing_properties + " Debug: 0 Errors, 6 Warnings\n");
    EXPECT_NE(without_game.err.find("No game directory"), std::string::npos);

    TempDirectory game;
    game.write("\\gamedata\\meshes\\food\\pie.ogf", MODEL_BYTES);
    const CliRun with_game = cli({"debug", path("pie.item"), "--game", game.path()});
    EXPECT_EQ(with_game.status, 0);
    // The game named with --game holds the model, so its warning goes and the count drops from six
    // to five.
    EXPECT_EQ(with_game.out, missing_properties + " Debug: 0 Errors, 5 Warnings\n");
    EXPECT_EQ(with_game.err, "");

    // An error makes debug exit 1, and cook prints it after its result.
    files.write("/flat.item", std::string(PIE_ITEM_FILE).replace(std::string(PIE_ITEM_FILE).find("grid_height = 1"), 15,
                                                                  "grid_height = 0"));
    const CliRun flat = cli({"debug", path("flat.item"), "--game", game.path()});
    EXPECT_EQ(flat.status, 1);
    // rfind with position 0 tests that the report starts with the grid error, and the error sets
    // the status to 1.
    EXPECT_EQ(flat.out.rfind("error: 'invgrid height' is none-existant.\n", 0), 0u) << flat.out;
    write_stock_game(game);
    // Cook still cooks an item that has a debug error: it exits 0 and prints the error on standard
    // error.
    const CliRun cooked = cli({"cook", path("flat.item"), "--game", game.path()});
    EXPECT_EQ(cooked.status, 0);
    EXPECT_EQ(cooked.out, "Cooking completed.\n");
    EXPECT_EQ(cooked.err, "error: 'invgrid height' is none-existant.\n");
}

TEST_F(cli_test, export_writes_the_pair_or_refuses_before_writing)
{
    files.write("/pie.item", PIE_ITEM_FILE);
    files.write("/installer.exe", std::string("MZ\0installer", 12));
    TempDirectory game;
    game.write("\\gamedata\\meshes\\food\\pie.ogf", MODEL_BYTES);
    game.write("\\gamedata\\meshes\\food\\pie_hud.ogf", HUD_MODEL_BYTES);
    // The game is found through SIMMERLOK_GAME, and --model takes the model and its HUD file from
    // that game's meshes folder.
    set_environment("SIMMERLOK_GAME", game.path());

    const CliRun run = cli({"export", path("pie.item"), path("Pie-2.0.exe"), "--model", "--author", "me",
                            "--installer", path("installer.exe")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Pie-2.0.exe is written as Pie-2.exe, with the package beside it as Pie-2.zpk; both paths are
    // printed after the completion line.
    EXPECT_EQ(run.out, "Export Completed.\n" + path("Pie-2.exe") + "\n" + path("Pie-2.zpk") + "\n");
    EXPECT_EQ(files.read("/Pie-2.exe"), std::string("MZ\0installer", 12));
    std::string package;
    ASSERT_TRUE(load_package(path("Pie-2.zpk"), package));
    // The item read back from the package equals pie_item field for field, and field 10 holds the
    // author given with --author.
    EXPECT_EQ(item_fields(package_item(package)), item_fields(pie_item()));
    EXPECT_EQ(package_field(package, 10), "me");
    // --model carried the HUD model found beside the model in the game.
    EXPECT_EQ(extract_attachment(package, AttachmentKind::hud_model).value_or(""), HUD_MODEL_BYTES);

    // "т" (0xF2) is the package's separator byte; a text field carries it as 0x1B and gives it back.
    files.write("/cake.item", std::string(PIE_ITEM_FILE).replace(15, 3, "\xF2\xEE\xF0\xF2"));
    // The author given on the command line also holds the separator byte, and comes back from the
    // package unchanged.
    const CliRun cyrillic = cli({"export", path("cake.item"), path("Cake.exe"), "--author", "\xC0\xED\xF2\xEE\xED",
                                 "--installer", path("installer.exe")});
    EXPECT_EQ(cyrillic.status, 0) << cyrillic.err;
    ASSERT_TRUE(load_package(path("Cake.zpk"), package));
    EXPECT_EQ(package_item(package).name, "\xF2\xEE\xF0\xF2");
    EXPECT_EQ(package_field(package, 10), "\xC0\xED\xF2\xEE\xED");

    // The name holds the marker text of a model attachment, so Export refuses it before writing
    // anything.
    files.write("/bad name.item", std::string(PIE_ITEM_FILE).replace(15, 3, "P[Model Attachment]e"));
    struct { const char* name; std::vector<std::string> arguments; const char* err; } refusals[] = {
        {"icon sheet missing from the game", {"export", path("pie.item"), path("x.exe"), "--icon-sheet", "--installer", path("installer.exe")},
         "'\\gamedata\\textures\\ui\\ui_icon_equipment.dds' could not be located, turn off Export Icon Sheet.\n"},
        {"a marker text in the name", {"export", path("bad name.item"), path("x.exe"), "--installer", path("installer.exe")},
         "The Food Name contains the text \"[Model Attachment]\", which an item package keeps for its own use. Please "
         "remove it.\n"},
        {"no installer carried", {"export", path("pie.item"), path("x.exe")},
         "This simmerlok-cli carries no installer: give the cross-built simmerlok_installer.exe with --installer FILE.\n"},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        const CliRun refused = cli(row.arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, row.err);
        // Each refusal comes before writing: neither x.exe nor x.zpk exists afterwards.
        EXPECT_FALSE(files.exists("/x.exe"));
        EXPECT_FALSE(files.exists("/x.zpk"));
    }
}

// Linux reads a test-made Wine prefix (system.reg and a dosdevices link), Windows the registry.
TEST_F(cli_test, game_is_found_from_the_option_the_environment_and_the_registry)
{
    files.write("/pie.item", PIE_ITEM_FILE);
    TempDirectory prefix;
#ifdef _WIN32
    const std::string registered_game = prefix.path();
    prefix.write("\\gamedata\\meshes\\food\\pie.ogf", MODEL_BYTES);
    set_registry_install_path(registered_game);
#else
    // On Linux the registry value names a C: path. The dosdevices c: link maps it to drive_c
    // inside the prefix, where the model was written.
    const std::string registered_game = prefix.path() + "/drive_c/Games/Stalker";
    prefix.write("/system.reg", "WINE REGISTRY Version 2\n\n[Software\\\\GSC Game World\\\\STALKER-SHOC] 1\n"
                                "\"InstallPath\"=\"C:\\\\Games\\\\Stalker\"\n");
    prefix.write("/drive_c/Games/Stalker/gamedata/meshes/food/pie.ogf", MODEL_BYTES);
    prefix.make_directory("/dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix.path() + "/dosdevices/c:");
    set_environment("WINEPREFIX", prefix.path());
#endif
    TempDirectory other_game;  // has no model: the report says which game was looked at

    // True when debug found the model. Only the registered game holds it, so true means that game
    // was the one used.
    const auto model_found = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"debug", path("pie.item")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return cli(arguments).out.find("model path unresolved") == std::string::npos;
    };
    EXPECT_TRUE(model_found({}));
    set_environment("SIMMERLOK_GAME", other_game.path());
    // other_game holds no model, so the warning shows the environment variable was taken over the
    // registry.
    EXPECT_FALSE(model_found({}));  // the environment comes before the registry
    EXPECT_TRUE(model_found({"--game", registered_game}));  // the option before both
}

TEST_F(cli_test, game_names_the_directory_and_how_it_was_found)
{
    // With every source cleared in SetUp, game finds nothing and exits 1, and the JSON form gives
    // a null directory.
    const CliRun none = cli({"game"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("No game directory"), std::string::npos) << none.err;
    EXPECT_EQ(nlohmann::json::parse(cli({"game", "--json"}).out)["directory"], nullptr);

    // Each way of finding the game is reported by name: --game, then SIMMERLOK_GAME.
    EXPECT_EQ(cli({"game", "--game", files.path()}).out, "Game directory: " + files.path() + "\nFound by:       --game\n");
    set_environment("SIMMERLOK_GAME", files.path());
    const CliRun from_environment = cli({"game", "--json"});
    EXPECT_EQ(from_environment.status, 0);
    EXPECT_EQ(nlohmann::json::parse(from_environment.out),
              (nlohmann::json{{"directory", files.path()}, {"found_by", "SIMMERLOK_GAME"}}));
    set_environment("SIMMERLOK_GAME", "");
#ifndef _WIN32
    // A native Steam under the home directory whose library file names its library in lower case.
    const std::string game = home.path() + "/Games/SteamLibrary/steamapps/common/STALKER Shadow of Chernobyl";
    // The library file names its path in lower case while the folder on disk is
    // Games/SteamLibrary. The reported directory has the case on disk, so the library entry is
    // matched without regard to case.
    home.write("/.local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home.path() +
                   "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + home.path() +
                   "/games/steamlibrary\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"4500\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
    home.write("/Games/SteamLibrary/steamapps/appmanifest_4500.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"4500\"\n\t\"installdir\"\t\t\"STALKER Shadow of Chernobyl\"\n}\n");
    home.make_directory("/Games/SteamLibrary/steamapps/common/STALKER Shadow of Chernobyl");
    EXPECT_EQ(cli({"game"}).out, "Game directory: " + game + "\nFound by:       Steam\n");

    // The Wine prefix comes first: its GOG key, mapped through the prefix's drive.
    empty_prefix.write("/system.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1207660573] 1\n"
                                      "\"path\"=\"C:\\\\GOG Games\\\\STALKER\"\n");
    // The prefix's registry now names a GOG path. With the drive link in place, that game is found
    // before the Steam one and is reported through dosdevices/c:.
    empty_prefix.make_directory("/drive_c/GOG Games/STALKER");
    empty_prefix.make_directory("/dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", empty_prefix.path() + "/dosdevices/c:");
    EXPECT_EQ(cli({"game"}).out, "Game directory: " + empty_prefix.path() + "/dosdevices/c:/GOG Games/STALKER\nFound by:       GOG\n");
#endif
}

TEST_F(cli_test, check_reports_the_findings_as_text_or_json_with_exit_status_1_for_an_error)
{
    files.write("/game/gamedata/config/system.ltx", "#include \"gone.ltx\"\r\n[" + std::string(64, 'n') + "]\r\n");
    const std::string finding_error = "error: gamedata\\config\\system.ltx:1: Can't find include file: 'gone.ltx'.";
    const std::string finding_warning = "warning: gamedata\\config\\system.ltx:2: Section name '" + std::string(64, 'n') +
                                        "' is 64 bytes long: saved games keep at most 63, so a save holding this item "
                                        "may not load.";
    // An error finding sets status 1. Each finding prints as severity, file:line and text, then a
    // count line.
    CliRun run = cli({"check", "--game", path("game")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, finding_error + "\n" + finding_warning + "\n1 error, 1 warning.\n");
    EXPECT_EQ(run.err, "");

    run = cli({"check", "--game", path("game"), "--json"});
    EXPECT_EQ(run.status, 1);
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["findings"].size(), 2u);
    EXPECT_EQ(report["findings"][0],
              nlohmann::json({{"severity", "error"}, {"file", "gamedata\\config\\system.ltx"}, {"line", 1},
                              {"text", "Can't find include file: 'gone.ltx'."}}));
    EXPECT_EQ(report["findings"][1]["severity"], "warning");
    // crash is null because the check ran to its end.
    EXPECT_TRUE(report["crash"].is_null());
    EXPECT_EQ(report["errors"], 1);
    EXPECT_EQ(report["warnings"], 1);

    // A gamedata folder without config\system.ltx cannot be checked: exit 2, the error in the
    // JSON, and a message on standard error.
    files.write("/bare/gamedata/readme.txt", "");
    run = cli({"check", "--game", path("bare"), "--json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(nlohmann::json::parse(run.out)["error"],
              "The game's configuration could not be read: 'gamedata\\config\\system.ltx' was not found.");
    EXPECT_NE(run.err.find("could not be read"), std::string::npos);
}

// The real program: its exit status and which stream each text goes to.
TEST_F(cli_test, program_exits_with_the_status_of_its_command)
{
    const std::string program = build_path(CLI_PROGRAM);
    files.write("/pie.item", PIE_ITEM_FILE);
    struct { const char* name; std::string arguments; int status; const char* out; const char* err; } cases[] = {
        {"report made", "debug " + path("pie.item"), 0, "Debug: 0 Errors, 6 Warnings", "No game directory"},
        {"refused", "inspect " + path("none.zpk"), 1, "", "could not be read"},
        {"usage error", "inspect", 2, "", "expected 1 argument, got 0"},
        {"archive unreadable", "archive list " + path("pie.item"), 1, "", "(it is not a game archive this program can read)."},
        {"help", "--help", 0, "Commands:", ""},
        {"check finding no error", "check --game " + path("clean"), 0, "0 errors, 0 warnings.", ""},
        {"check finding an error", "check --game " + path("broken"), 1, "1 error, 0 warnings.", ""},
        {"check of no game", "check --game " + path("none"), 2, "", "The install directory does not exist."},
    };
    // clean declares one section and broken declares [a] twice, which check counts as one error.
    files.write("/clean/gamedata/config/system.ltx", "[a]\r\n");
    files.write("/broken/gamedata/config/system.ltx", "[a]\r\n[a]\r\n");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // run_command starts the built program as its own process and returns its exit status and
        // both captured streams.
        const ProgramRun run = run_command(program + " " + row.arguments, files);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.out.find(row.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
        // Finding an empty string always succeeds, so the two find checks above pass for an empty
        // expectation; here the stream itself must be empty.
        if (!*row.out) {
            EXPECT_EQ(run.out, "");
        }
        if (!*row.err) {
            EXPECT_EQ(run.err, "");
        }
    }
}

// The stop after a commit's k-th rename lives in test builds alone: the real program cooks through it.
TEST_F(cli_test, program_ignores_the_test_only_stop)
{
    TempDirectory game;
    files.write("/pie.item", PIE_ITEM_FILE);
    // The variable is set before the program starts, so the program inherits it. The real program
    // ignores it and commits to the end, leaving no journal.
    set_environment(STOP_AFTER_MOVE_VARIABLE, "1");
    const ProgramRun run =
        run_command(build_path(CLI_PROGRAM) + " cook " + path("pie.item") + " --game " + game.path(), files);
    // Cleared at once, so no later test or child program sees it.
    set_environment(STOP_AFTER_MOVE_VARIABLE, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Cooking completed."), std::string::npos) << run.out;
    EXPECT_FALSE(game.exists(JOURNAL_FILE));
}

// The Windows program always carries the installer its build made; a native one only when configured
// with -DSIMMERLOK_CLI_INSTALLER (scripts/test.sh gives it the cross-built one).
TEST_F(cli_test, program_exports_the_installer_it_carries)
{
    // CLI_INSTALLER is empty when the build carries no installer. Otherwise the file is read
    // whole, to compare with what Export writes.
    const std::string carried = CLI_INSTALLER;
    if (carried.empty()) GTEST_SKIP() << "this simmerlok-cli was built without an installer";
    std::ifstream in(build_path(carried), std::ios::binary);
    const std::string installer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(installer.size(), 0u) << carried;
    files.write("/pie.item", PIE_ITEM_FILE);

    // No --installer is given, so the exe written must be the carried installer, byte for byte.
    const ProgramRun run = run_command(build_path(CLI_PROGRAM) + " export " + path("pie.item") + " " + path("Pie.exe"), files);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(files.read("/Pie.exe") == installer) << "the exported installer is not the one the program carries";
    std::string package;
    ASSERT_TRUE(load_package(path("Pie.zpk"), package));
    EXPECT_EQ(item_fields(package_item(package)), item_fields(pie_item()));
}

// Item B as the store keeps it after an Install that put nothing else into the game.
static void write_game_with_b(const TempDirectory& game)
{
    // items.ltx holds B's section after bread, and the record keeps B's name, id, time and how it
    // came in, with the items.ltx part that Remove uses.
    game.write("\\gamedata\\config\\misc\\items.ltx", "[bread]\r\n[b]\r\n");
    game.write("\\gamedata\\simmerlok\\items\\b-3e23e8160039.ltx",
               "[item]\r\nname = B\r\nid = b\r\nwhen = 2026-12-12 10:00:00\r\nhow = installed\r\n"
               "[items_ltx]\r\n|\r\n|[b]\r\n|\r\n");
}

TEST_F(cli_test, list_and_remove_work_on_the_items_simmerlok_put_into_the_game)
{
    TempDirectory game;
    write_game_with_b(game);
    const CliRun listed = cli({"list", "--game", game.path()});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "B (installed 2026-12-12 10:00)\n");

    // Lower-case b is a different name from B, so nothing is found and items.ltx is left as it
    // was.
    const CliRun unknown = cli({"remove", "b", "--game", game.path()});  // names are matched as typed
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "No item named 'b' was cooked or installed into this game by Simmerlok "
                           "(simmerlok-cli list shows the ones that were).\n");
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), "[bread]\r\n[b]\r\n");

    const CliRun removed = cli({"remove", "B", "--game", game.path()});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "'B' was removed.\n");
    // Removing B takes its section out of items.ltx, leaving [bread] with no line end, and list
    // then shows nothing.
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), "[bread]");
    EXPECT_EQ(cli({"list", "--game", game.path()}).out, "");

    // Neither a missing folder nor a file is a game, for the commands that look and those that write.
    for (const std::string& not_a_game : {game.path() + "/missing", game.file("\\gamedata\\config\\misc\\items.ltx")})
        for (std::vector<std::string> command : {std::vector<std::string>{"list"}, {"reset", "--yes"}, {"delete-local", "--yes"}}) {
            command.insert(command.end(), {"--game", not_a_game});
            const CliRun no_game = cli(command);
            EXPECT_EQ(no_game.status, 1) << command[0] << " " << not_a_game;
            EXPECT_EQ(no_game.err, "The install directory does not exist.\n'" + not_a_game + "' does not exist.\n")
                << command[0] << " " << not_a_game;
        }
}

TEST_F(cli_test, remove_names_a_file_it_cannot_read_instead_of_calling_it_changed)
{
    TempDirectory game;
    write_stock_game(game);
    files.write("/pie.item", PIE_ITEM_FILE);
    ASSERT_EQ(cli({"cook", path("pie.item"), "--game", game.path()}).status, 0);
    const std::string items = "\\gamedata\\config\\misc\\items.ltx";
    // items.ltx is moved aside and a folder is made at its path, so Remove cannot read it. The
    // message names that path, and the tree stays exactly as it was.
    std::filesystem::rename(game.file(items), game.file("\\items.ltx"));
    game.write(items + "\\inside.txt", "a folder where items.ltx was");
    const auto before = game.tree();

    const CliRun run = cli({"remove", "Pie", "--game", game.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "'Pie' was not removed: '" + game.file(items) +
                           "' could not be read (a directory is in its place). Nothing was changed.\n");
    expect_same_tree(game.tree(), before);
}

// A Cook of "B" stopped half-way: items.ltx set aside as ~2 (its new bytes still in ~1) and the
// record of B already moved in.
static void write_interrupted_cook_of_b(const TempDirectory& game)
{
    const std::string misc = "\\gamedata\\config\\misc\\";
    const std::string record = "\\gamedata\\simmerlok\\items\\b-3e23e8160039.ltx";
    game.write(misc + "~2", game.read(misc + "items.ltx"));
    std::filesystem::remove(game.file(misc + "items.ltx"));
    game.write(misc + "~1", "[bread]\r\n[b]\r\n");
    game.write(record, "[item]\r\nname = B\r\nid = b\r\nwhen = 2026-12-12 10:00:00\r\nhow = cooked\r\n"
                       "[items_ltx]\r\n|\r\n|[b]\r\n|\r\n");
    // The journal gives, per file, its target, the temporary holding the new bytes, and where the
    // old file was set aside. The record's last field is empty because no record stood there
    // before.
    game.write(JOURNAL_FILE, "simmerlok journal\nfile\t" + game.file(misc + "items.ltx") + "\t" +
                                 game.file(misc + "~1") + "\t" + game.file(misc + "~2") + "\nfile\t" +
                                 game.file(record) + "\t" + game.file("\\gamedata\\simmerlok\\items\\~1") + "\t\n");
}

TEST_F(cli_test, list_remove_and_install_roll_back_an_interrupted_commit_before_they_look)
{
    TempDirectory game;
    write_stock_game(game);
    const std::string stock_items = game.read("\\gamedata\\config\\misc\\items.ltx");
    write_interrupted_cook_of_b(game);
    // list first rolls back the commit: items.ltx returns from ~2, B's record goes, and the
    // journal is deleted, so nothing is listed.
    const CliRun listed = cli({"list", "--game", game.path()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");  // B's record went with the rolled-back Cook
    EXPECT_FALSE(game.exists(JOURNAL_FILE));

    // The interruption is written again before each command, because the previous command's
    // rollback undid it.
    write_interrupted_cook_of_b(game);
    const CliRun removed = cli({"remove", "B", "--game", game.path()});
    EXPECT_EQ(removed.status, 1);
    EXPECT_EQ(removed.err, "No item named 'B' was cooked or installed into this game by Simmerlok "
                           "(simmerlok-cli list shows the ones that were).\n");
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), stock_items);

    write_interrupted_cook_of_b(game);  // items.ltx stands aside: Install must not call it missing
    const CliRun installed = cli({"install", write_package("pie.zpk", pie_item(), {}), "--game", game.path()});
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, "Installation Completed.\n");
    // After the rollback Install adds to the stock items.ltx, whose first bytes are unchanged.
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx").substr(0, stock_items.size()), stock_items);
    EXPECT_EQ(cli({"list", "--game", game.path()}).out.substr(0, 13), "Pie (installe");
}

// A mod manager's links in the game: items.ltx and a model that are hard or symbolic links to the
// manager's own copies. Cook, Install and Remove replace each link with a plain file and keep its
// bytes in the store by copying; the manager's copies are never written, moved or deleted, and Reset
// gives back the player's bytes even once the manager's copy is gone.
TEST_F(cli_test, linked_game_files_become_plain_files_and_the_linked_copies_never_change)
{
    const char* const items = "\\gamedata\\config\\misc\\items.ltx";
    const char* const model = "\\gamedata\\meshes\\food\\pie.ogf";
    for (const bool symbolic : {false, true}) {
        SCOPED_TRACE(symbolic ? "symbolic links" : "hard links");
        TempDirectory game, manager;
        write_stock_game(game);
        game.write("\\fsgame.ltx", "");  // a real game: Reset may not fall back on the stand-ins
        const std::string players_items = game.read(items) + "\r\n; the player's own line";
        manager.write("\\items.ltx", players_items);
        manager.write("\\pie.ogf", "the manager's model");
        game.make_directory("\\gamedata\\meshes\\food");
        // Each game file is deleted and replaced with a link to the manager's copy. A hard link
        // shares the same bytes, so any write through it would change the manager's file too.
        for (const auto& [copy, game_file] : {std::pair{manager.file("\\items.ltx"), game.file(items)},
                                              std::pair{manager.file("\\pie.ogf"), game.file(model)}}) {
            std::filesystem::remove(game_file);
            std::error_code error;
            if (symbolic) ASSERT_TRUE(make_symbolic_link(copy, game_file));
            else std::filesystem::create_hard_link(copy, game_file, error);
            ASSERT_FALSE(error) << error.message();
        }
        const auto manager_before = manager.tree();
        // The manager's items.ltx write time is kept as well, so a rewrite that left the bytes
        // equal would still be seen.
        const auto items_time = std::filesystem::last_write_time(manager.file("\\items.ltx"));

        files.write("/tart.item", std::string(PIE_ITEM_FILE).replace(15, 3, "Tart"));
        EXPECT_EQ(cli({"cook", path("tart.item"), "--traders", "--game", game.path()}).err, "");
        EXPECT_EQ(cli({"install", write_package("pie.zpk", pie_item(), {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}), "--game", game.path()}).err, "");
        // After Cook and Install neither game file is a link any more, and the model holds the
        // package's bytes.
        EXPECT_FALSE(is_linked_file(game.file(items)));
        EXPECT_FALSE(is_linked_file(game.file(model)));
        EXPECT_EQ(game.read(model), MODEL_BYTES);
        expect_same_tree(manager.tree(), manager_before);
        EXPECT_EQ(std::filesystem::last_write_time(manager.file("\\items.ltx")), items_time);

        EXPECT_EQ(cli({"remove", "Pie", "--game", game.path()}).err, "");
        EXPECT_EQ(cli({"remove", "Tart", "--game", game.path()}).err, "");
        // Remove puts back the bytes the link showed before Install, now as a plain file.
        EXPECT_EQ(game.read(model), "the manager's model");  // its bytes, as a plain file
        EXPECT_EQ(game.read(items), players_items);
        expect_same_tree(manager.tree(), manager_before);

        // With the manager's copy deleted, Reset still gives the player's items.ltx back, so those
        // bytes must come from the program's own store.
        std::filesystem::remove(manager.file("\\items.ltx"));
        EXPECT_EQ(cli({"reset", "--yes", "--game", game.path()}).err, "");
        EXPECT_EQ(game.read(items), players_items);
    }
}

// The commit's temporaries are named "~<hex>" beside their target; a model of such a name is one of
// the plan's own paths and is written there, not taken for a temporary.
TEST_F(cli_test, a_model_named_like_the_commits_temporary_installs_exactly)
{
    TempDirectory game;
    write_stock_game(game);
    FoodItem bun = pie_item();
    // The model's file name is ~1, the name a commit gives its temporaries. The folder must end up
    // holding just that file, with the model bytes.
    bun.model = "food\\bun\\~1";
    const CliRun run = cli({"install", write_package("bun.zpk", bun, {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}), "--game", game.path()});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(game.read("\\gamedata\\meshes\\food\\bun\\~1"), MODEL_BYTES);
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\food\\bun"), "~1 ");
}

#ifdef _WIN32
// The native simmerlok-cli and a Windows program under Wine on one game: each waits for the other's
// lock, then refuses. The native side is started through the Unix shell, which Wine does not wait for.
TEST_F(cli_test, native_and_wine_programs_exclude_each_other)
{
    const std::string native_build = NATIVE_BUILD;
    if (native_build.empty() || !std::filesystem::exists(native_build + "/cli/simmerlok-cli"))
        GTEST_SKIP() << "no native build given (SIMMERLOK_NATIVE_BUILD)";
    TempDirectory game, scratch;
    write_stock_game(game);
    files.write("/pie.item", PIE_ITEM_FILE);
    const auto before = game.tree();
    const std::string unix_game = unix_path_under_wine(game.path());
    auto unix_file = [&](const char* name) { return unix_path_under_wine(scratch.file(std::string("\\") + name)); };

    {
        SCOPED_TRACE("this Wine program holds the lock, the native simmerlok-cli waits");
        FileLock held;
        FileError error;
        // LockWait::not_at_all takes the lock at once or fails. held keeps it until the end of
        // this block, across the whole native run.
        ASSERT_TRUE(lock_game(game.path(), LockWait::not_at_all, held, error));
        // The shell writes the native program's standard error and exit status to files in
        // scratch, and the call returns once the status file has content.
        ASSERT_TRUE(run_unix_program_under_wine(
            "/bin/sh -c \"" + native_build + "/cli/simmerlok-cli cook " + unix_path_under_wine(path("pie.item")) +
                " --traders --game " + unix_game + " 2>" + unix_file("err") + "; echo $? >" + unix_file("status") + "\"",
            [&] { return scratch.exists("\\status") && !scratch.read("\\status").empty(); }));
        EXPECT_EQ(scratch.read("\\status"), "1\n");
        // The native side reports the game by its Unix path, after the waiting text.
        EXPECT_EQ(scratch.read("\\err"), WAITING_FOR_THE_GAME + game_busy_message(unix_game) + "\n");
        expect_same_tree(game.tree(), before);
    }
    {
        SCOPED_TRACE("a native program holds the lock, this Wine program waits");
        // The native unit-test program runs lock_child.hold_lock with the lock file, a signal file
        // and a 15000 ms hold given as environment variables. The held file shows the lock is
        // taken.
        ASSERT_TRUE(run_unix_program_under_wine(
            "/bin/sh -c \"" + std::string(HOLD_LOCK_FILE_VARIABLE) + "=" + unix_game + "/gamedata/simmerlok.lock " +
                HOLD_LOCK_SIGNAL_VARIABLE + "=" + unix_file("held") + " " + HOLD_LOCK_MS_VARIABLE + "=15000 " +
                native_build + "/tests/unit/unit_tests --gtest_filter=lock_child.hold_lock >/dev/null\"",
            [&] { return scratch.exists("\\held"); }));
        const CliRun run = cli({"cook", path("pie.item"), "--traders", "--game", game.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, WAITING_FOR_THE_GAME + game_busy_message(game.path()) + "\n");
        expect_same_tree(game.tree(), before);
        FileLock after;  // the holder has ended before the game goes
        FileError error;
        // up_to_the_limit waits for the lock, so getting it here shows the native holder let it
        // go.
        EXPECT_TRUE(lock_game(game.path(), LockWait::up_to_the_limit, after, error));
    }
}
#endif

TEST_F(cli_test, a_command_waits_for_another_programs_lock_then_refuses_changing_nothing)
{
    TempDirectory game, scratch;
    write_stock_game(game);
    files.write("/pie.item", PIE_ITEM_FILE);
    const auto before = game.tree();
    // A child process holds the game's lock for 35000 ms. That must outlast all three commands'
    // waits, or a later command would find the lock free. Each command waits, then gives up with
    // status 1 and changes nothing.
    StartedProcess holder = hold_lock_in_new_process(game.file(GAME_LOCK_FILE), 35000, scratch);
    const std::vector<std::vector<std::string>> commands = {
        {"cook", path("pie.item"), "--traders", "--game", game.path()},
        {"remove", "Pie", "--game", game.path()},
        {"reset", "--yes", "--game", game.path()},
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, WAITING_FOR_THE_GAME + game_busy_message(game.path()) + "\n");
        expect_same_tree(game.tree(), before);
    }
    // The holder itself ended with status 0.
    EXPECT_EQ(wait_for_process(holder), 0);
}

TEST_F(cli_test, reset_and_delete_local_need_yes_then_act_on_the_six_files)
{
    TempDirectory game;
    write_game_with_b(game);
    for (const char* command : {"reset", "delete-local"}) {
        SCOPED_TRACE(command);
        // Without --yes both commands exit 2 and change nothing.
        const CliRun refused = cli({command, "--game", game.path()});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("Give --yes to do it."), std::string::npos);
        EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), "[bread]\r\n[b]\r\n");
    }

    const CliRun reset = cli({"reset", "--yes", "--game", game.path()});
    EXPECT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(reset.out, "Game Item Files reset.\n");
    // Reset writes the stock items.ltx, with the bread section, and the stock trade files.
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\items.ltx").find("[bread]:identity_immunities"), std::string::npos);
    EXPECT_TRUE(game.exists("\\gamedata\\config\\misc\\trade_dolg.ltx"));
    EXPECT_EQ(cli({"list", "--game", game.path()}).out, "");  // the records went with the items

    const CliRun deleted = cli({"delete-local", "--yes", "--game", game.path()});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Local content deleted.\n");
    // delete-local removes the six files, the string table among them.
    EXPECT_FALSE(game.exists("\\gamedata\\config\\misc\\items.ltx"));
    EXPECT_FALSE(game.exists("\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml"));
}

TEST_F(cli_test, install_puts_a_package_into_the_game_or_refuses_it_changing_nothing)
{
    TempDirectory game;
    write_stock_game(game);
    const std::string stock_items = game.read("\\gamedata\\config\\misc\\items.ltx");
    FoodItem escaping = pie_item();
    escaping.name = "Escaping Pie";
    escaping.model = "..\\..\\evil.ogf";
    FoodItem broken = pie_item();
    broken.name = "Broken\r\n[bread]";  // would put a second section into items.ltx
    const std::string pie = write_package("pie.zpk", pie_item(), {nullptr, nullptr, &ICON_SHEET_BYTES});
    // A null err only asks that some message was given. Every refusal leaves items.ltx stock and
    // makes no meshes folder.
    struct { const char* name; std::string package; const char* err; } refusals[] = {
        {"model path leading out", write_package("up.zpk", escaping, {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}),
         "The package's model path points outside the game's meshes directory. Nothing was installed.\n"},
        {"line break in the name", write_package("broken.zpk", broken, {}), nullptr},
        {"no package", path("none.zpk"), nullptr},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        const CliRun run = cli({"install", row.package, "--game", game.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        if (row.err) {
            EXPECT_EQ(run.err, row.err);
        }
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(game.read("\\gamedata\\config\\misc\\items.ltx"), stock_items);
        EXPECT_FALSE(game.exists("\\gamedata\\meshes"));
    }

    const CliRun installed = cli({"install", pie, "--game", game.path()});
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, "Installation Completed.\n");
    // The pie section lands in items.ltx, pie joins the barman's trade list, and the icon sheet is
    // written from the package.
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\items.ltx").find("\r\n[pie]:identity_immunities\r\n"), std::string::npos);
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\trade_barman.ltx").find("pie"), std::string::npos);
    EXPECT_EQ(game.read("\\gamedata\\textures\\ui\\ui_icon_equipment.dds"), ICON_SHEET_BYTES);

    const CliRun again = cli({"install", pie, "--game", game.path()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "The name of the Item you are trying to install already exists.\n");
    // A missing game is refused with both lines of the message.
    const CliRun no_game = cli({"install", pie, "--game", game.path() + "/missing"});
    EXPECT_EQ(no_game.err, "The install directory does not exist.\n'" + game.path() + "/missing' does not exist.\n");
}

TEST_F(cli_test, cook_puts_an_item_file_into_the_game_as_the_editor_does)
{
    TempDirectory game;  // no gamedata yet: Cook restores the stock files
    files.write("/pie.item", PIE_ITEM_FILE);
    const CliRun cooked = cli({"cook", path("pie.item"), "--game", game.path()});
    EXPECT_EQ(cooked.status, 0) << cooked.err;
    EXPECT_EQ(cooked.out, "Cooking completed.\n");
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\items.ltx").find("[pie]:identity_immunities"), std::string::npos);
    // Without --traders the trade files keep their stock bytes.
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\trade_barman.ltx"), stock_source("trade_barman.ltx"));  // no --traders

    const CliRun again = cli({"cook", path("pie.item"), "--game", game.path(), "--traders"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "The name of the Item you are trying to create already exists.\n");
    // The refused second cook asked for traders, yet the barman's list is unchanged.
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\trade_barman.ltx"), stock_source("trade_barman.ltx"));

    // A number written by hand goes in as the editor's form would write it after Open Item.
    std::string tart = std::string(PIE_ITEM_FILE).replace(15, 3, "Tart");
    // The number written by hand as 0041 goes into items.ltx as 41.
    files.write("/tart.item", tart.replace(tart.find("cost = 40"), 9, "cost = 0041"));
    EXPECT_EQ(cli({"cook", path("tart.item"), "--game", game.path(), "--traders"}).status, 0);
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\trade_barman.ltx").find("tart"), std::string::npos);
    EXPECT_NE(game.read("\\gamedata\\config\\misc\\items.ltx").find("\r\ncost = 41\r\n"), std::string::npos);

    // The store keeps both, so remove takes one out again exactly.
    const CliRun listed = cli({"list", "--game", game.path()});
    EXPECT_NE(listed.out.find("Tart (cooked "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("Pie (cooked "), std::string::npos) << listed.out;
    // Pie was cooked without traders, so removing Tart returns the barman's list to its stock
    // bytes.
    EXPECT_EQ(cli({"remove", "Tart", "--game", game.path()}).status, 0);
    EXPECT_EQ(game.read("\\gamedata\\config\\misc\\trade_barman.ltx"), stock_source("trade_barman.ltx"));
}

TEST_F(cli_test, archive_list_and_extract_give_the_archives_files)
{
    TempDirectory game;
    write_archived_game(game);
    const std::string db0 = game.file("\\gamedata.db0");
    const CliRun listed = cli({"archive", "list", db0});
    EXPECT_EQ(listed.status, 0) << listed.err;
    std::string expected;
    for (const StockGameFile& file : STOCK_GAME_FILES)
        expected += std::string(file.relative_path).substr(10) + "\t" + std::to_string(stock_source(file.source).size()) + "\n";
    EXPECT_EQ(listed.out, expected);  // table order, folders left out, names as stored

    const nlohmann::json json = nlohmann::json::parse(cli({"archive", "list", db0, "--json"}).out);
    ASSERT_EQ(json.size(), 6u);
    // Index 4 is items.ltx, packed smaller than its size; at index 3 the packed size equals the
    // size.
    EXPECT_EQ(json[4]["name"], "config\\misc\\items.ltx");
    EXPECT_EQ(json[4]["size"], stock_source("items.ltx").size());
    EXPECT_LT(json[4]["packed_size"], json[4]["size"]);
    EXPECT_EQ(json[3]["packed_size"], json[3]["size"]);

    // Everything, over a folder that already holds one of the files and another file.
    TempDirectory out;
    out.write("/config/misc/items.ltx", "old");
    out.write("/config/misc/mine.ltx", "mine");
    const CliRun all = cli({"archive", "extract", db0, out.path()});
    EXPECT_EQ(all.status, 0) << all.err;
    // The byte total in parentheses is not fixed here: only the start and the text after the
    // closing parenthesis are checked.
    EXPECT_EQ(all.out.rfind("Extracted 6 files (", 0), 0u) << all.out;
    EXPECT_EQ(all.out.substr(all.out.find(')')), ") into '" + out.path() + "'.\n");
    EXPECT_EQ(all.err, "");
    for (const StockGameFile& file : STOCK_GAME_FILES)
        EXPECT_TRUE(out.read(std::string(file.relative_path).substr(9)) == stock_source(file.source)) << file.relative_path;
    EXPECT_EQ(out.read("/config/misc/mine.ltx"), "mine");

    // Only the named ones (a name written with slashes, in another case, is the same name), into a
    // folder that does not exist yet; a name not in the archive fails.
    TempDirectory named;
    const std::string folder = named.path() + "/new/folder";
    // Config/Misc/trade_dolg.ltx matches despite its slashes and capitals. The name not in the
    // archive makes the status 1, but the found one is still extracted into the new folder.
    const CliRun some = cli({"archive", "extract", db0, folder, "Config/Misc/trade_dolg.ltx", "config\\misc\\none.ltx"});
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.out, "Extracted 1 file (" + std::to_string(stock_source("trade_dolg.ltx").size()) + " bytes) into '" +
                            folder + "'.\n");
    EXPECT_EQ(some.err, "'config\\misc\\none.ltx' is not a file of '" + db0 + "'.\n");
    EXPECT_EQ(named.tree().size(), 5u) << "four folders and the one file";
    EXPECT_TRUE(named.read("/new/folder/config/misc/trade_dolg.ltx") == stock_source("trade_dolg.ltx"));

    // Cut to 30 bytes, db1 is reported damaged.
    game.write("\\gamedata.db1", game.read("\\gamedata.db1").substr(0, 30));
    const CliRun damaged = cli({"archive", "extract", game.file("\\gamedata.db1"), named.path()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "'" + game.file("\\gamedata.db1") + "' could not be read (it is damaged).\n");
}

TEST_F(cli_test, archive_extract_refuses_names_that_are_not_plain_relative_paths)
{
    TempDirectory scratch;
    // Seven names climb out with .., start at a drive or a root, or begin with the reserved device
    // name con, and one name is plain. Each of the seven is refused by name, and only the plain
    // one is written.
    const std::vector<ArchiveMember> members = {
        stored_member("..\\escaped.txt", "out"),     stored_member("a\\..\\..\\escaped.txt", "out"),
        stored_member("c:\\escaped.txt", "out"),     stored_member("\\escaped.txt", "out"),
        stored_member("/escaped.txt", "out"),         stored_member("a/../../escaped.txt", "out"),
        stored_member("con\\escaped.txt", "out"),    stored_member("good\\kept.txt", "kept"),
    };
    scratch.write("/hostile.db0", game_archive_bytes(members));
    scratch.make_directory("/out");
    const CliRun run = cli({"archive", "extract", scratch.file("/hostile.db0"), scratch.file("/out")});
    EXPECT_EQ(run.status, 1);
    // i + 1 < size leaves out the last member, the one plain name.
    for (size_t i = 0; i + 1 < members.size(); ++i)
        EXPECT_NE(run.err.find("'" + members[i].name + "' was not written: the name is not a plain relative path"), std::string::npos) << run.err;
    std::map<std::string, std::string> tree = scratch.tree();
    tree.erase("hostile.db0");
    // Only out, good and kept.txt exist: nothing was written beside or above out.
    EXPECT_EQ(tree, (std::map<std::string, std::string>{{"out/", ""}, {"out/good/", ""}, {"out/good/kept.txt", "kept"}}));
}

TEST_F(cli_test, archive_extract_never_writes_through_a_link_in_its_folder)
{
    TempDirectory scratch, elsewhere;
    scratch.write("/game.db0", game_archive_bytes({stored_member("misc\\linked.ltx", "new"),
                                                   stored_member("folder\\inside.ltx", "new"),
                                                   stored_member("misc\\plain.ltx", "plain")}));
    elsewhere.write("/linked.ltx", "outside");
    scratch.make_directory("/out/misc");
    if (!make_symbolic_link(elsewhere.file("/linked.ltx"), scratch.file("/out/misc/linked.ltx")))
        GTEST_SKIP() << "this system makes no symbolic links";
    // A link stands in place of the folder member's folder, so inside.ltx must not appear in
    // elsewhere. If that link cannot be made, the check holds anyway.
    const bool folder_link = make_symbolic_link(elsewhere.path(), scratch.file("/out/folder"));
    const CliRun run = cli({"archive", "extract", scratch.file("/game.db0"), scratch.file("/out")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("'misc\\linked.ltx' was not written: '"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("linked.ltx' is a link, and writing through it could change a file outside "),
              std::string::npos) << run.err;
    EXPECT_EQ(elsewhere.read("/linked.ltx"), "outside");
    EXPECT_FALSE(elsewhere.exists("/inside.ltx")) << "written through the linked folder";
    // A refused member does not stop the others: plain.ltx is written.
    EXPECT_EQ(scratch.read("/out/misc/plain.ltx"), "plain");
    remove_symbolic_link(scratch.file("/out/misc/linked.ltx"));
    if (folder_link) remove_symbolic_link(scratch.file("/out/folder"));
}

TEST_F(cli_test, game_files_says_where_the_game_reads_each_configuration_file)
{
    TempDirectory game;
    write_archived_game(game);
    game.write("\\gamedata\\config\\misc\\trade_dolg.ltx", "loose");
    const CliRun run = cli({"game-files", "--game", game.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each of the six files and where the game reads it: the loose trade_dolg.ltx wins over the
    // archives, and items.ltx comes from gamedata.db1.
    EXPECT_EQ(run.out,
              "gamedata\\config\\misc\\trade_barman.ltx\tgamedata.db0\n"
              "gamedata\\config\\misc\\trade_ecolog.ltx\tgamedata.db0\n"
              "gamedata\\config\\misc\\trade_freedom.ltx\tgamedata.db0\n"
              "gamedata\\config\\misc\\trade_dolg.ltx\tloose\n"
              "gamedata\\config\\misc\\items.ltx\tgamedata.db1\n"
              "gamedata\\config\\text\\eng\\string_table_enc_equipment.xml\tgamedata.db0\n");
    const nlohmann::json json = nlohmann::json::parse(cli({"game-files", "--game", game.path(), "--json"}).out);
    EXPECT_EQ(json[4], (nlohmann::json{{"path", "gamedata\\config\\misc\\items.ltx"}, {"source", "gamedata.db1"}}));

    TempDirectory bare;
    // With no loose file and no archive, items.ltx is reported missing.
    EXPECT_EQ(cli({"game-files", "--game", bare.path()}).out.find("items.ltx\tmissing\n") != std::string::npos, true);
    // The string table is the one of the game's language.
    bare.write("\\gamedata\\config\\localization.ltx", "[string_table]\r\nlanguage = rus\r\n");
    // language = rus moves the string table to text\rus.
    EXPECT_NE(cli({"game-files", "--game", bare.path()}).out.find("text\\rus\\string_table_enc_equipment.xml\tmissing\n"),
              std::string::npos);

    // A db1 of plain text is not an archive: game-files exits 1 and names it.
    game.write("\\gamedata.db1", "damaged");
    const CliRun failed = cli({"game-files", "--game", game.path()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "'" + game.file("\\gamedata.db1") + "' could not be read (it is not a game archive this program can read).\n");
}

// Every folder under root whose names differ in letter case alone: a game under Wine or Proton sees
// only one of them.
static std::vector<std::string> names_differing_in_case_alone(const std::string& root)
{
    std::vector<std::string> clashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        std::map<std::string, std::string> seen;
        for (const auto& inside : std::filesystem::directory_iterator(entry.path())) {
            const std::string name = inside.path().filename().string();
            // ascii_lowered folds letter case. A failed emplace means an earlier entry in the same
            // folder had that folded name, and both spellings are recorded.
            const auto [at, fresh] = seen.emplace(ascii_lowered(name), name);
            if (!fresh) clashes.push_back(entry.path().string() + ": " + at->second + " and " + name);
        }
    }
    return clashes;
}

TEST_F(cli_test, a_game_spelled_in_its_own_letter_case_is_changed_where_it_stands)
{
    TempDirectory game;
    const std::string misc = "\\GameData\\Config\\Misc\\";
    // The six files sit under capitalised folders, one of them all in capitals. language = ENG in
    // capitals must still pick Text\Eng.
    const std::map<std::string, std::string> six = {
        {misc + "Items.ltx", stock_source("items.ltx")},
        {misc + "trade_barman.ltx", stock_source("trade_barman.ltx")},
        {misc + "TRADE_ECOLOG.LTX", stock_source("trade_ecolog.ltx")},
        {misc + "Trade_Dolg.ltx", stock_source("trade_dolg.ltx")},
        {misc + "Trade_Freedom.ltx", stock_source("trade_freedom.ltx")},
        {"\\GameData\\Config\\Text\\Eng\\String_Table_Enc_Equipment.xml", stock_source("string_table_enc_equipment.xml")},
    };
    for (const auto& [relative_path, bytes] : six) game.write(relative_path, bytes);
    game.write(misc + "weapons.ltx", "[modders_gun]\r\ncost = 1\r\n");
    game.write("\\GameData\\Config\\Localization.ltx", "[string_table]\r\nlanguage = ENG\r\n");
    game.make_directory("\\GameData\\Meshes\\Food");
    const auto before = game.tree();

    files.write("/pie.item", PIE_ITEM_FILE);
    const CliRun cooked = cli({"cook", path("pie.item"), "--traders", "--game", game.path()});
    EXPECT_EQ(cooked.status, 0) << cooked.err;
    // Cook writes into Items.ltx and TRADE_ECOLOG.LTX as they are spelled, not into new lower-case
    // files beside them.
    EXPECT_NE(game.read(misc + "Items.ltx").find("[pie]:identity_immunities"), std::string::npos);
    EXPECT_NE(game.read(misc + "TRADE_ECOLOG.LTX").find("pie"), std::string::npos);
    EXPECT_NE(game.read("\\GameData\\Config\\Text\\Eng\\String_Table_Enc_Equipment.xml").find("Tasty"),
              std::string::npos);

    const CliRun shown = cli({"game-files", "--game", game.path()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // game-files finds all six loose under their own spellings: none missing and none read from an
    // archive.
    EXPECT_EQ(shown.out.find("missing"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("gamedata.db"), std::string::npos) << shown.out;

    FoodItem tart = pie_item();
    tart.name = "Tart";
    tart.model = "food\\tart.ogf";
    const CliRun installed = cli({"install", write_package("tart.zpk", tart, {&MODEL_BYTES, &HUD_MODEL_BYTES, nullptr}),
                                  "--game", game.path()});
    EXPECT_EQ(installed.status, 0) << installed.err;
    // Install writes both model files into Meshes\Food as spelled.
    EXPECT_EQ(game.read("\\GameData\\Meshes\\Food\\tart.ogf"), MODEL_BYTES);
    EXPECT_EQ(game.read("\\GameData\\Meshes\\Food\\tart_hud.ogf"), HUD_MODEL_BYTES);

    const CliRun listed = cli({"list", "--game", game.path()});
    EXPECT_NE(listed.out.find("Pie (cooked "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("Tart (installed "), std::string::npos) << listed.out;
    // No folder has a twin differing in case alone, and the top level still holds only GameData.
    EXPECT_EQ(names_differing_in_case_alone(game.path()), std::vector<std::string>{});
    EXPECT_EQ(game.listing(""), "GameData ");

    EXPECT_EQ(cli({"remove", "Pie", "--game", game.path()}).status, 0);
    EXPECT_EQ(cli({"remove", "Tart", "--game", game.path()}).status, 0);
    auto after = game.tree();
    // erase returns the iterator after the erased entry, so the loop moves on by it on a match and
    // by std::next otherwise. rfind at 0 tests that the path starts with the store's folder.
    for (auto at = after.begin(); at != after.end();)  // the store Simmerlok keeps beside the game's files
        at = at->first.rfind("GameData/simmerlok", 0) == 0 ? after.erase(at) : std::next(at);
    // Apart from the store, removing both items leaves the game byte for byte as it was.
    expect_same_tree(after, before);
    EXPECT_EQ(names_differing_in_case_alone(game.path()), std::vector<std::string>{});
}

// The folder players open first is the game's gamedata folder: never taken for the game.
TEST_F(cli_test, the_gamedata_folder_given_as_the_game_is_refused_and_a_missing_folder_named)
{
    TempDirectory game;
    write_stock_game(game);
    files.write("/pie.item", PIE_ITEM_FILE);
    const std::string package = write_package("pie.zpk", pie_item(), {});
    const auto before = game.tree();
    // With or without a trailing slash, every command refuses the gamedata folder before writing.
    // check keeps its status 2 for a game it cannot use.
    for (const std::string& gamedata : {game.file("\\gamedata"), game.file("\\gamedata") + "/"}) {
        const std::string refusal = "'" + gamedata + "' is the game's gamedata folder: give the game folder that holds it. "
                                    "Nothing was changed.\n";
        const struct {
            std::vector<std::string> arguments;
            int status;
        } rows[] = {
            {{"cook", path("pie.item")}, 1}, {{"install", package}, 1}, {{"remove", "Pie"}, 1},
            {{"reset", "--yes"}, 1},         {{"list"}, 1},             {{"game"}, 1},
            {{"check"}, 2},
        };
        for (const auto& row : rows) {
            std::vector<std::string> arguments = row.arguments;
            arguments.insert(arguments.end(), {"--game", gamedata});
            SCOPED_TRACE(arguments[0] + " --game " + gamedata);
            const CliRun run = cli(arguments);
            EXPECT_EQ(run.status, row.status);
            EXPECT_EQ(run.err, refusal);
        }
    }
    expect_same_tree(game.tree(), before);
    // No nested gamedata folder was made by any refused command.
    EXPECT_FALSE(game.exists("\\gamedata\\gamedata"));

    // A game whose gamedata folder holds one of its own is taken as it is.
    TempDirectory odd;
    // Here the given folder holds a gamedata folder of its own, so it is taken as a game.
    odd.make_directory("\\gamedata\\gamedata");
    EXPECT_EQ(cli({"game", "--game", odd.file("\\gamedata")}).status, 0);

    // A folder that does not exist gets both lines of the missing-directory message.
    const CliRun nowhere = cli({"game", "--game", game.path() + "/nowhere"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "The install directory does not exist.\n'" + game.path() + "/nowhere' does not exist.\n");
}

// An item file written by a Linux editor is UTF-8: its text goes into the game's windows-1251 table
// as the game reads it, and a character that code page lacks is refused by its line.
TEST_F(cli_test, a_utf8_item_file_is_cooked_in_the_code_page_of_the_games_texts)
{
    TempDirectory game;
    write_stock_game(game);
    const std::string bread_in_utf8 = "\xD0\xA5\xD0\xBB\xD0\xB5\xD0\xB1";  // "Хлеб"
    std::string item = PIE_ITEM_FILE;
    item.replace(item.find("Tasty"), 5, bread_in_utf8 + " \xE2\x80\x94 tasty");  // an em dash too
    files.write("/utf8.item", "\xEF\xBB\xBF" + item);  // with the byte order mark
    const CliRun cooked = cli({"cook", path("utf8.item"), "--game", game.path()});
    EXPECT_EQ(cooked.status, 0) << cooked.err;
    // STOCK_GAME_FILES[5] is the string table. The cooked description appears there as single-byte
    // windows-1251 text with the dash included, and the byte order mark was not carried over.
    EXPECT_NE(game.read(STOCK_GAME_FILES[5].relative_path).find("<text>\xD5\xEB\xE5\xE1 \x97 tasty</text>"), std::string::npos);

    std::string chinese = PIE_ITEM_FILE;
    chinese.replace(chinese.find("name = Pie"), 10, "name = Cake");
    chinese.replace(chinese.find("Tasty"), 5, "\xE6\x97\xA5");  // a character windows-1251 lacks
    files.write("/chinese.item", chinese);
    const auto before = game.tree();
    const CliRun refused = cli({"cook", path("chinese.item"), "--game", game.path()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "The item file " + path("chinese.item") + " is not valid: line 6: it holds a character that "
                           "windows-1251, the code page of the game's texts, does not have.\n");
    expect_same_tree(game.tree(), before);
}
