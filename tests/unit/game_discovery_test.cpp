// Finding the game: the registry's places in their order (the game's own value, GOG, Steam), Steam's
// files read by our own KeyValues reader, and a Wine prefix's registry files as simmerlok-cli reads
// them on Linux.
#include "gamedata/game_discovery.h"
#include "gamedata/key_values.h"
#include "gamedata/steam_library.h"
#include "wine_registry.h"

#include "test_support.h"

#include <functional>

namespace {

// A registry file section as Wine writes it: backslashes of the key and the values doubled.
std::string reg_section(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values)
{
    // Each backslash is doubled and each quote escaped, so a key or value reads back as written;
    // every other character passes through unchanged.
    const auto escaped = [](const std::string& text) {
        std::string result;
        for (char c : text) result += c == '\\' ? std::string("\\\\") : c == '"' ? std::string("\\\"") : std::string(1, c);
        return result;
    };
    // The number after the section name and the #time line are written as Wine writes them, so the
    // reader meets a section as it appears in a real file.
    std::string section = "\n[" + escaped(key) + "] 1700000000\n#time=1da2b3c4d5e6f70\n";
    for (const auto& [name, value] : values) section += "\"" + name + "\"=\"" + escaped(value) + "\"\n";
    return section;
}

// Paths as this system reaches them, as the programs' own registry gives them.
std::string local(const std::string& path)
{
    // Expected directories go through the same function that is handed to wine_registry_access, so
    // both sides of each comparison are mapped alike.
    return existing_path_ignoring_case(native_path(path));
}

// The KeyValues text of a libraryfolders.vdf in its current form.
std::string library_folders(const std::vector<std::pair<std::string, bool>>& libraries)
{
    // Each library becomes a numbered block holding its path with backslashes doubled, an empty
    // label and an apps block. When the pair's bool is set, an apps entry keyed 4500 is added, the
    // appid in APP_MANIFEST, which marks that library as holding the game.
    std::string vdf = "\"libraryfolders\"\n{\n";
    for (size_t i = 0; i < libraries.size(); ++i) {
        std::string path;
        for (char c : libraries[i].first) path += c == '\\' ? std::string("\\\\") : std::string(1, c);
        vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path + "\"\n\t\t\"label\"\t\t\"\"\n"
               "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"123\"\n" +
               (libraries[i].second ? "\t\t\t\"4500\"\t\t\"6821112379\"\n" : "") + "\t\t}\n\t}\n";
    }
    return vdf + "}\n";
}

// A minimal manifest for appid 4500 whose installdir is the folder name the Steam rows expect
// under steamapps\common.
const char* const APP_MANIFEST =
    "\"AppState\"\n{\n\t\"appid\"\t\t\"4500\"\n\t\"name\"\t\t\"S.T.A.L.K.E.R.: Shadow of Chernobyl\"\n"
    "\t\"installdir\"\t\t\"STALKER Shadow of Chernobyl\"\n}\n";

}  // namespace

TEST(game_discovery_test, key_values_are_read_whole_or_not_at_all)
{
    using Entries = std::vector<KeyValue>;
    // Builds depth nested blocks written as a{...}. A depth of 33 goes one past the 32-level limit
    // named in the last case.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "a{";
        return text + std::string(depth, '}');
    };
    // Each row holds text and the entries it must read into, or nullopt where any fault must
    // reject the whole text rather than keep what came before it.
    struct { const char* name; std::string text; std::optional<Entries> entries; } cases[] = {
        {"quoted and bare words, nested", "\"a\" \"1\" b { c 2 }",
         Entries{{"a", "1", false, {}}, {"b", "", true, {{"c", "2", false, {}}}}}},
        {"escapes: one backslash, a quote, line end, tab; others kept",
         "\"p\" \"C:\\\\Steam\\\\x\" \"q\" \"say \\\"hi\\\"\\n\\t\\d\"",
         Entries{{"p", "C:\\Steam\\x", false, {}}, {"q", "say \"hi\"\n\t\\d", false, {}}}},
        {"comments and conditions skipped", "// head\n\"k\" \"v\" [$WIN32] // tail\n\"b\" { } [!$X]",
         Entries{{"k", "v", false, {}}, {"b", "", true, {}}}},
        {"empty text", "  \r\n", Entries{}},
        {"unclosed quote", "\"a\" \"1\" \"b\" \"2", std::nullopt},
        {"unclosed block", "\"a\" { \"b\" \"1\"", std::nullopt},
        {"stray closing brace", "\"a\" \"1\" }", std::nullopt},
        {"key without value", "\"a\" \"1\" \"b\"", std::nullopt},
        {"block as a key", "{ \"a\" \"1\" }", std::nullopt},
        {"unclosed condition", "\"a\" \"1\" [$WIN32", std::nullopt},
        {"nested deeper than 32 blocks", nested(33), std::nullopt},
    };
    // std::function is used because the lambda calls itself, which an auto lambda cannot do by
    // name. Entries become indented lines, one per value or opened block, plus a closing brace, so
    // blocks compare by structure and a mismatch prints readably.
    const std::function<std::vector<std::string>(const Entries&)> flat = [&](const Entries& entries) {
        std::vector<std::string> lines;
        for (const KeyValue& entry : entries) {
            lines.push_back(entry.key + (entry.is_block ? " {" : " = " + entry.text));
            if (!entry.is_block) continue;
            for (const std::string& line : flat(entry.block)) lines.push_back("  " + line);
            lines.push_back("}");
        }
        return lines;
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<Entries> read = read_key_values(row.text);
        // Presence must match first; the entries are compared only when both sides read.
        ASSERT_EQ(read.has_value(), row.entries.has_value());
        if (read) {
            EXPECT_EQ(flat(*read), flat(*row.entries));
        }
    }
}

TEST(game_discovery_test, steam_libraries_come_from_either_form_of_libraryfolders)
{
    using Paths = std::vector<std::string>;
    // In the current form, the library whose apps hold 4500 comes first and the others keep their
    // file order, so E:\Games moves ahead of the Steam folder. The older form takes plain numbered
    // values and ignores the others. A cut-off file or one of another kind yields no paths.
    struct { const char* name; std::string vdf; Paths paths; } cases[] = {
        {"current form: the library holding the game first, then the others in order",
         library_folders({{"C:\\Program Files (x86)\\Steam", false}, {"E:\\Games", true}, {"D:\\Lib", false}}),
         {"E:\\Games", "C:\\Program Files (x86)\\Steam", "D:\\Lib"}},
        {"older form: numbered paths under LibraryFolders, other values ignored",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n\t\"ContentStatsID\"\t\t\"-512\"\n"
         "\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n\t\"2\"\t\t\"/mnt/games/steam\"\n}\n",
         {"D:\\SteamLibrary", "/mnt/games/steam"}},
        {"blocks without apps, keys in other case", "\"LIBRARYFOLDERS\" { \"1\" { \"PATH\" \"F:\\\\S\" \"mounted\" \"1\" } }",
         {"F:\\S"}},
        {"no path, a block where the path should be", "\"libraryfolders\" { \"0\" { \"label\" \"x\" } \"1\" { \"path\" { } } }",
         {}},
        {"damaged: nothing is taken from what stands before the damage",
         library_folders({{"E:\\Games", true}}).substr(0, 60), {}},
        {"another file", "\"AppState\" { \"appid\" \"4500\" }", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(steam_library_paths(row.vdf), row.paths);
    }

    // installdir must be a single folder name: a value with separators or equal to '..' is
    // refused, as is a manifest without the key or one cut short.
    struct { const char* name; std::string acf; std::optional<std::string> folder; } manifests[] = {
        {"the game's manifest", APP_MANIFEST, "STALKER Shadow of Chernobyl"},
        {"no installdir", "\"AppState\" { \"appid\" \"4500\" }", std::nullopt},
        {"a path, not a folder name", "\"AppState\" { \"installdir\" \"..\\\\..\\\\Windows\" }", std::nullopt},
        {"the parent folder", "\"AppState\" { \"installdir\" \"..\" }", std::nullopt},
        {"damaged", std::string(APP_MANIFEST).substr(0, 90), std::nullopt},
    };
    for (const auto& row : manifests) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(steam_install_folder(row.acf), row.folder);
    }
}

// Each row is a registry (system.reg and user.reg texts, as simmerlok-cli reads them from a prefix)
// over one set of folders; the answer is the directory and how it was found.
TEST(game_discovery_test, registered_places_are_asked_in_order)
{
    TempDirectory place;
    const std::string root = place.path();
    // Every folder here except nothing is made to exist below, and nothing is never created.
    const std::string gsc = root + "\\gsc", gog = root + "\\gog", gog_other = root + "\\gog other";
    const std::string steam = root + "\\Steam", library = root + "\\Library";
    const std::string steam_game = library + "\\steamapps\\common\\STALKER Shadow of Chernobyl";
    // Writing a file under each directory creates it. substr drops the root because write takes a
    // path relative to the temporary directory.
    for (const std::string& directory : {gsc, gog, gog_other, steam_game}) place.write(directory.substr(root.size()) + "\\x", "x");
    // A plain file, not a folder, used to show that the game's own value accepts a file.
    place.write("\\gsc file", "x");
    // The Steam folder claims the game but its folder is gone: the next library is tried.
    place.write("\\Steam\\steamapps\\libraryfolders.vdf", library_folders({{steam, true}, {library, false}}));
    // Both libraries carry the manifest, so the choice between them rests only on whether the
    // game's folder exists.
    place.write("\\Steam\\steamapps\\appmanifest_4500.acf", APP_MANIFEST);
    place.write("\\Library\\steamapps\\appmanifest_4500.acf", APP_MANIFEST);
    // Steam writes its own path with forward slashes and in lower case. This loop turns every
    // backslash of root into a slash, and the lower-case steam must still reach the Steam folder.
    std::string steam_path_as_written = root + "/steam";
    for (char& c : steam_path_as_written)
        if (c == '\\') c = '/';

    const std::string game_key = GAME_KEY;
    const std::string game_key_32 = "Software\\Wow6432Node\\GSC Game World\\STALKER-SHOC";
    const std::string gog_key = "Software\\GOG.com\\Games\\1207660573";
    const std::string gog_key_32 = "Software\\Wow6432Node\\GOG.com\\Games\\1207660573";
    const std::string gog_other_key_32 = "Software\\Wow6432Node\\GOG.com\\Games\\1400000000";
    const std::string gog_unrelated_key = "Software\\GOG.com\\Games\\1100000000";
    const std::string gog_name = "S.T.A.L.K.E.R.: Shadow of Chernobyl";
    const std::string steam_user_key = "Software\\Valve\\Steam";
    const std::string steam_machine_key_32 = "Software\\Wow6432Node\\Valve\\Steam";
    const std::string nothing = root + "\\nothing";
    // Root, one backslash and the g's add up to exactly MAX_GAME_PATH characters. too_long below
    // adds one more g.
    const std::string longest = root + "\\" + std::string(MAX_GAME_PATH - root.size() - 1, 'g');
    // Created as a file, so the longest path names something that exists.
    place.write(longest.substr(root.size()), "x");

    // Each row gives the system.reg and user.reg sections, the directory expected or nullopt, and
    // the source, which is compared only when a directory is found. The GOG rows show that another
    // key under GOG.com\Games is taken when its gameName is the game's name followed by a version
    // in parentheses, and not when it names Another Game.
    struct { const char* name; std::string system_reg, user_reg; std::optional<std::string> directory; GameSource source; } cases[] = {
        {"nothing registered", "", "", std::nullopt, GameSource::game_key},
        {"the game's value, 64-bit view", reg_section(game_key, {{"InstallPath", gsc}}), "", gsc, GameSource::game_key},
        {"the game's value where its 32-bit installer writes it", reg_section(game_key_32, {{"InstallPath", gsc}}), "",
         gsc, GameSource::game_key},
        {"a file counts for the game's own value", reg_section(game_key, {{"InstallPath", root + "\\gsc file"}}), "",
         root + "\\gsc file", GameSource::game_key},
        {"the longest path fits", reg_section(game_key, {{"InstallPath", longest}}), "", longest, GameSource::game_key},
        {"the 64-bit value names nothing: the 32-bit one",
         reg_section(game_key, {{"InstallPath", nothing}}) + reg_section(game_key_32, {{"InstallPath", gsc}}), "", gsc,
         GameSource::game_key},
        {"the game's value before GOG and Steam",
         reg_section(game_key, {{"InstallPath", gsc}}) + reg_section(gog_key, {{"path", gog}}),
         reg_section(steam_user_key, {{"SteamPath", steam}}), gsc, GameSource::game_key},
        {"GOG's game key", reg_section(game_key, {{"InstallPath", nothing}}) + reg_section(gog_key, {{"path", gog}}),
         reg_section(steam_user_key, {{"SteamPath", steam}}), gog, GameSource::gog},
        {"GOG's game key in the 32-bit view", reg_section(gog_key_32, {{"path", gog}}), "", gog, GameSource::gog},
        {"GOG: another key named for the game when the game key's folder is gone",
         reg_section(gog_key, {{"path", nothing}}) + reg_section(gog_unrelated_key, {{"gameName", "Another Game"}, {"path", gog}}) +
             reg_section(gog_other_key_32, {{"gameName", gog_name + " (1.0004)"}, {"path", gog_other}}),
         "", gog_other, GameSource::gog},
        {"GOG: a key of another game is not taken", reg_section(gog_unrelated_key, {{"gameName", "Another Game"}, {"path", gog}}),
         "", std::nullopt, GameSource::game_key},
        {"Steam from the user's SteamPath as Steam writes it: forward slashes, lower case",
         "", reg_section(steam_user_key, {{"SteamPath", steam_path_as_written}}), local(steam_game), GameSource::steam},
        {"Steam from the machine's InstallPath, 32-bit view", reg_section(steam_machine_key_32, {{"InstallPath", steam}}), "",
         local(steam_game), GameSource::steam},
        {"a Steam folder without the game", "", reg_section(steam_user_key, {{"SteamPath", gog}}), std::nullopt,
         GameSource::game_key},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each text gets the header line that begins a Wine registry file, and local is passed as
        // the mapping from registry paths to paths on this system.
        const std::optional<FoundGame> found =
            find_registered_game(wine_registry_access("WINE REGISTRY Version 2\n" + row.system_reg,
                                                      "WINE REGISTRY Version 2\n" + row.user_reg, local));
        // On a mismatch, the directory that was taken is printed.
        ASSERT_EQ(found.has_value(), row.directory.has_value()) << (found ? found->directory : "");
        if (!found) continue;
        // The expected directory is mapped by local, as the found one was.
        EXPECT_EQ(found->directory, local(*row.directory));
        EXPECT_EQ(found->source, row.source);
    }

    // A value one character longer than MAX_GAME_PATH gives no game.
    const std::string too_long = longest + "g";
    EXPECT_FALSE(find_registered_game(wine_registry_access(reg_section(game_key, {{"InstallPath", too_long}}), "", local)));
}

TEST(game_discovery_test, wine_registry_files_give_values_and_subkeys)
{
    const std::string header = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    // The rows cover what the reader must handle: key and value names in any case, CR LF line
    // ends, the str(2): typed form, and escapes (a doubled backslash, an escaped quote, \xe9 as
    // one byte). A value under another key, another value name, or a non-string value gives
    // nothing.
    struct { const char* name; std::string system_reg; std::optional<std::string> value; } cases[] = {
        {"the value", header + "[Software\\\\GSC Game World\\\\STALKER-SHOC] 1700000000\n#time=1da\n"
                               "\"InstallPath\"=\"C:\\\\Games\\\\S.T.A.L.K.E.R\"\n",
         "C:\\Games\\S.T.A.L.K.E.R"},
        {"CR LF, other case, str(2)", header + "[SOFTWARE\\\\gsc game world\\\\STALKER-SHOC] 1\r\n"
                                               "\"installpath\"=str(2):\"D:\\\\Stalker\"\r\n",
         "D:\\Stalker"},
        {"escapes", header + "[Software\\\\GSC Game World\\\\STALKER-SHOC] 1\n\"InstallPath\"=\"C:\\\\\\\"q\\\"\\\\Caf\\xe9\"\n",
         "C:\\\"q\"\\Caf\xE9"},
        {"the value of another key", header + "[Software\\\\GSC Game World\\\\STALKER-CS] 1\n\"InstallPath\"=\"C:\\\\CS\"\n",
         std::nullopt},
        {"another value of the key", header + "[Software\\\\GSC Game World\\\\STALKER-SHOC] 1\n\"Version\"=\"1.0006\"\n",
         std::nullopt},
        {"not a string", header + "[Software\\\\GSC Game World\\\\STALKER-SHOC] 1\n\"InstallPath\"=dword:00000001\n",
         std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(wine_registry_value(read_wine_registry_file(row.system_reg), GAME_KEY, GAME_KEY_VALUE), row.value);
    }

    // A 32-bit program's HKLM\Software is Software\Wow6432Node; HKCU has one view.
    const RegistryAccess registry = wine_registry_access(
        reg_section("Software\\Wow6432Node\\GOG.com\\Games\\1207660573", {{"path", "C:\\GOG"}}) +
            reg_section("Software\\Wow6432Node\\GOG.com\\Games\\1207660573\\Extra", {}) +
            reg_section("Software\\Wow6432Node\\GOG.com\\Games\\2", {}) + reg_section("Software\\GOG.com\\Games\\3", {}),
        reg_section("Software\\Valve\\Steam", {{"SteamPath", "c:/steam"}}), local);
    // HKLM\SOFTWARE in the 32-bit view reads the Wow6432Node section; the 64-bit view does not see
    // it.
    EXPECT_EQ(registry.value(RegistryRoot::local_machine, "SOFTWARE\\GOG.com\\Games\\1207660573", "path", RegistryView::bits_32),
              "C:\\GOG");
    EXPECT_EQ(registry.value(RegistryRoot::local_machine, "SOFTWARE\\GOG.com\\Games\\1207660573", "path", RegistryView::bits_64),
              std::nullopt);
    // Only direct children are listed: the Extra key below 1207660573 adds no entry, and 3 appears
    // only in the 64-bit view.
    EXPECT_EQ(registry.subkeys(RegistryRoot::local_machine, "SOFTWARE\\GOG.com\\Games", RegistryView::bits_32),
              (std::vector<std::string>{"1207660573", "2"}));
    EXPECT_EQ(registry.subkeys(RegistryRoot::local_machine, "SOFTWARE\\GOG.com\\Games", RegistryView::bits_64),
              std::vector<std::string>{"3"});
    // HKCU gives the same value in both views.
    for (RegistryView view : {RegistryView::bits_64, RegistryView::bits_32})
        EXPECT_EQ(registry.value(RegistryRoot::current_user, "Software\\Valve\\Steam", "SteamPath", view), "c:/steam");
}

TEST(game_discovery_test, windows_paths_map_through_the_prefix_drives)
{
    // The drive letter is lower-cased under dosdevices, backslashes become slashes and a trailing
    // separator is dropped. A bare drive maps to its root, while a UNC path or empty text maps to
    // the empty string.
    EXPECT_EQ(wine_unix_path("/p", "C:\\Games\\Stalker"), "/p/dosdevices/c:/Games/Stalker");
    EXPECT_EQ(wine_unix_path("/p", "z:\\home\\me\\game\\"), "/p/dosdevices/z:/home/me/game");
    EXPECT_EQ(wine_unix_path("/p", "c:/program files (x86)/steam"), "/p/dosdevices/c:/program files (x86)/steam");
    EXPECT_EQ(wine_unix_path("/p", "D:"), "/p/dosdevices/d:/");
    EXPECT_EQ(wine_unix_path("/p", "\\\\server\\share"), "");
    EXPECT_EQ(wine_unix_path("/p", ""), "");
}
