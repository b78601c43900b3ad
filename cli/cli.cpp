/*
 * Dispatches the simmerlok-cli command line. A fixed table pairs each command name with its usage,
 * its help texts, its argument rules and the function that runs it. run_cli first answers the
 * tool-wide help and version requests. It then walks the table in order, matches the leading
 * arguments against each name word by word, and parses the remaining arguments with that row's
 * rules. It then either prints the command's own help or calls the row's function, whose status it
 * returns unchanged. finish turns a core CommandOutcome into one printed line and an exit status
 * for the commands.
 */
#include "cli.h"

#include "commands.h"

// Only two statuses come out of here: a failed outcome is always EXIT_REFUSED, never EXIT_USAGE,
// and the message always gets a trailing newline.
int finish(const CommandOutcome& outcome, std::ostream& out, std::ostream& err)
{
    (outcome.succeeded() ? out : err) << outcome.message << "\n";
    return outcome.succeeded() ? EXIT_DONE : EXIT_REFUSED;
}

namespace {

// One row of COMMANDS; every string in the table is a literal, so a row owns nothing and can be
// copied or compared freely.
struct Command {
    const char* name;
    const char* usage;    // the arguments after the name
    const char* summary;  // one line for the tool's help
    const char* details;  // the command's own help after its usage line
    // Brace-initialised in COMMANDS as the number of required positional arguments (matching the
    // usage line), then the switches, then the options that take a value, which is the list
    // print_command_help searches for --game.
    ArgumentRules rules;
    // Called only after parse_command_line accepted the arguments and no --help was asked for; its
    // return value becomes run_cli's result as it stands.
    int (*run)(const CommandLine&, std::ostream&, std::ostream&);
};

// Appended to a command's own help only when --game is among its value-taking options, so every
// command that takes --game explains the same search order.
const char* const GAME_HELP =
    "  --game DIR   the game directory; else SIMMERLOK_GAME, else the game's registry value, GOG's and\n"
    "               Steam's records (on Linux: those in the Wine prefix WINEPREFIX, default ~/.wine, mapped\n"
    "               through its dosdevices, then the Steam folders under the home directory)\n";

// print_tool_help lists the commands in this order. The two-word names share the first word
// "archive", and names_command compares every word, so "archive" alone or "archive foo" matches
// neither row and ends in the unknown-command message.
const Command COMMANDS[] = {
    {"inspect", "PACKAGE.zpk [--item OUT.item] [--json]",
     "show what a package holds and whether Install would accept it",
     "Shows the package's fields, author, website, the exporter's log-on name, its property lines and\n"
     "each attachment with its size and SHA-256, and whether Install would accept it. Writes nothing\n"
     "into any game.\n"
     "  --item OUT.item  also save the item as an item file\n"
     "  --json           one JSON object instead of text\n"
     "Exit status 0 when Install would accept the package, 1 when it would refuse it or the package\n"
     "cannot be read.\n",
     {1, {"--json"}, {"--item"}}, inspect_command},
    {"install", "PACKAGE.zpk [--game DIR]", "install a package into the game, as the installer does",
     "Installs the package's item into the game with the installer's checks and messages: its section,\n"
     "string table entry, all 24 trader lines and its attachments, all or nothing. The installer\n"
     "program that came with the package is not run.\n",
     {1, {}, {"--game"}}, install_command},
    {"cook", "ITEM.item [--game DIR] [--traders] [--replace]", "cook an item file into the game, as the editor's Cook",
     "Cooks the item into the game as the editor's Cook does, all or nothing; missing configuration\n"
     "files are restored from the copies this program carries.\n"
     "  --traders   also supply the item to the four traders\n"
     "  --replace   an item of that name that Simmerlok cooked or installed is replaced in place\n",
     {1, {"--traders", "--replace"}, {"--game"}}, cook_command},
    {"debug", "ITEM.item [--game DIR]", "the editor's Auto Debug report of an item file",
     "Prints the Auto Debug report of the item: errors, warnings and their count. The model check\n"
     "looks in the game directory; without one it reports the model unresolved. Exit status 1 when\n"
     "it finds an error (warnings alone: 0).\n",
     {1, {}, {"--game"}}, debug_command},
    {"export", "ITEM.item OUT.exe [--game DIR] [--model] [--icon-sheet] [--author TEXT] [--website TEXT] "
               "[--installer FILE]",
     "write the installer and item package pair, as the editor's Export",
     "Writes OUT.exe and OUT.zpk beside it (only the directory and the base name up to the first dot\n"
     "count, as in the editor). --model and --icon-sheet attach the item's model pair and the icon\n"
     "sheet from the game directory, which only they need.\n"
     "  --author TEXT, --website TEXT   shown by the installer (at most 127 characters each)\n"
     "  --installer FILE   the installer program to write; default the one this program carries\n",
     {2, {"--model", "--icon-sheet"}, {"--game", "--author", "--website", "--installer"}}, export_command},
    {"list", "[--game DIR]", "the items Simmerlok cooked or installed into the game",
     "Lists each item Simmerlok put into the game, as Remove Item shows it: name, how and when.\n",
     {0, {}, {"--game"}}, list_command},
    {"remove", "NAME [--game DIR]", "take one item out of the game, as the editor's Remove Item",
     "Takes the item named NAME (as typed, see list) out of the game in one step: its section, text\n"
     "and trader lines, and puts back every file its attachments replaced. Nothing changes when any\n"
     "part has changed since.\n",
     {1, {}, {"--game"}}, remove_command},
    {"item-from-game", "NAME --out FILE.item [--game DIR]", "an item Simmerlok put into the game, as an item file",
     "Writes the item named NAME (as typed, see list) as an item file, with the fields the game holds\n"
     "now, as the editor's Open Item from Game fills the form. A part edited by hand since it went in\n"
     "is named on standard error.\n",
     {1, {}, {"--game", "--out"}}, item_from_game_command},
    {"check", "[--game DIR] [--json]", "what would stop the game, as the editor's Check Game",
     "Loads the game's configuration as the game does and prints each error (the game would stop) and\n"
     "warning with its file and line, then the last fatal error of the game's crash log, then the\n"
     "counts. Writes nothing.\n"
     "  --json   one JSON object: findings (severity, file, line, text), crash and the counts\n"
     "Exit status 0 when there is no error, 1 when there is one, 2 when the game could not be checked.\n",
     {0, {"--json"}, {"--game"}}, check_command},
    {"reset", "--yes [--game DIR]", "put the six game files back, as Reset Game Items",
     "Writes the six configuration files back from the game's own copies Simmerlok kept (else the\n"
     "copies it carries) and forgets every item record; what they held is kept for put-back. Without\n"
     "--yes nothing is done (exit status 2).\n",
     {0, {"--yes"}, {"--game"}}, reset_command},
    {"archive list", "ARCHIVE [--json]", "list the files inside one of the game's archives (gamedata.db*)",
     "One line per file in the archive's table order: its name as the archive stores it (backslashes,\n"
     "without the folder the game mounts it under), a tab, its size. Folders are left out.\n"
     "  --json   one array of objects with name, size and packed_size\n",
     {1, {"--json"}, {}}, archive_list_command},
    {"archive extract", "ARCHIVE DIR [NAME...]", "write files of one of the game's archives under a folder",
     "Writes the named files (all when none is named; a NAME as archive list prints it) under DIR,\n"
     "folders created; a file already there is replaced, others are left alone. A stored name that\n"
     "would leave DIR or is not a plain relative path is refused and not written; the other files\n"
     "are, and the exit status is 1.\n",
     {2, {}, {}, true}, archive_extract_command},
    {"icon", "COLUMN ROW [--size WxH] (--sheet FILE.dds | --game DIR) --out FILE.png",
     "an icon's cells of an icon sheet as a PNG",
     "Writes the pixels of the icon at COLUMN, ROW (cells of 50 x 50 pixels, as inv_grid_x and\n"
     "inv_grid_y count them) and --size cells wide and high (1x1 without it) as an RGBA PNG, from the\n"
     "DDS file --sheet or from the game's ui_icon_equipment.dds (loose, else its archives). Cells outside\n"
     "the sheet: exit status 1, nothing written.\n",
     {2, {}, {"--size", "--sheet", "--game", "--out"}}, icon_command},
    {"icon-place", "WxH [--game DIR] [--json]", "the first free place for an icon of that size on the game's sheet",
     "Prints the column and row of the first place of W x H cells (rows from the top, columns from the\n"
     "left) on the game's ui_icon_equipment.dds that no item of the game's configuration (loaded from\n"
     "config\\system.ltx as the game loads it) uses. Exit status 1 when there is none.\n"
     "  --json   {\"column\": c, \"row\": r}\n",
     {1, {"--json"}, {"--game"}}, icon_place_command},
    {"game-files", "[--game DIR] [--json]", "where the game reads each configuration file from",
     "One line per configuration file Simmerlok edits: its path under the game directory, a tab, and\n"
     "where the game reads it: loose, the archive that holds it (e.g. gamedata.db1), or missing.\n"
     "  --json   one array of objects with path and source\n",
     {0, {"--json"}, {"--game"}}, game_files_command},
    {"game", "[--game DIR] [--json]", "the game directory the other commands use, and how it was found",
     "Prints the game directory the commands would use and how it was found: --game, SIMMERLOK_GAME,\n"
     "registry (the game's own value), Wine prefix (that value in a Wine prefix), GOG or Steam.\n"
     "  --json   one JSON object instead of text\n"
     "Exit status 1 when no game directory is found.\n",
     {0, {"--json"}, {"--game"}}, game_command},
    {"delete-local", "--yes [--game DIR]", "delete the six game files, as Delete Local Content",
     "Deletes the six configuration files and every item record; the game then reads its own packed\n"
     "files. What they held is kept for put-back. Without --yes nothing is done (exit status 2).\n",
     {0, {"--yes"}, {"--game"}}, delete_local_command},
    {"put-back", "[--game DIR]", "undo the last reset, delete-local or put-back",
     "Puts the six configuration files and the item records back as they were before the last reset,\n"
     "delete-local or put-back, from the copy that command kept, all or nothing. What stands now is\n"
     "kept in turn, so a second put-back undoes the first. Exit status 1 when nothing was kept.\n",
     {0, {}, {"--game"}}, put_back_command},
};

void print_tool_help(std::ostream& out)
{
    // The same text goes to out when help is asked for and to err after a usage mistake.
    out << "simmerlok-cli: make and install Simmerlok food items without the windows.\n\n"
           "Usage: simmerlok-cli COMMAND ARGUMENTS\n\nCommands:\n";
    for (const Command& command : COMMANDS) out << "  " << command.name << " " << command.usage << "\n      " << command.summary << "\n";
    out << "\nsimmerlok-cli COMMAND --help shows a command's own help, simmerlok-cli --version the version.\n"
           "Exit status: 0 done, 1 refused or failed (nothing changed), 2 usage error.\n";
}

void print_command_help(const Command& command, std::ostream& out)
{
    // Each details text ends in its own newline, so GAME_HELP follows directly on the next line.
    out << "Usage: simmerlok-cli " << command.name << " " << command.usage << "\n\n" << command.details;
    // Only the value-taking options are searched, since --game is never listed as a switch in
    // COMMANDS.
    for (const std::string& option : command.rules.options)
        if (option == "--game") out << GAME_HELP;
}

// How many of the arguments name the command ("archive list" takes two), or 0 when they do not.
size_t names_command(const std::string& name, const std::vector<std::string>& arguments)
{
    size_t words = 0;
    size_t start = 0;
    // start moves one past each space, and the loop ends once it passes the name's end. For
    // "archive list" against {"archive","list","X"}, "archive" matches the characters 0 to 7,
    // start becomes 8, "list" matches 8 to 12, start becomes 13, and 2 is returned.
    while (start <= name.size()) {
        size_t end = name.find(' ', start);
        if (end == std::string::npos) end = name.size();
        // Running out of arguments before the name's words end counts as a mismatch, so a shorter
        // command line never selects a longer name.
        if (words >= arguments.size() || arguments[words] != name.substr(start, end - start)) return 0;
        ++words;
        start = end + 1;
    }
    // A match is never 0, because the loop runs at least once and either returns 0 or counts a
    // word; run_cli relies on 0 meaning no match.
    return words;
}

}  // namespace

// The tool-wide flags are recognised only as the first argument; a --help after a command name
// goes to parse_command_line and comes back as line.help.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // An empty command line is a usage error, so the help goes to err with status 2, unlike an
    // explicit --help, which prints to out with status 0.
    if (arguments.empty()) {
        print_tool_help(err);
        return EXIT_USAGE;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        print_tool_help(out);
        return EXIT_DONE;
    }
    if (arguments[0] == "--version") {
        out << "simmerlok-cli " << SIMMERLOK_VERSION << "\n";
        return EXIT_DONE;
    }
    for (const Command& command : COMMANDS) {
        const size_t words = names_command(command.name, arguments);
        if (words == 0) continue;
        CommandLine line;
        std::string error;
        // Only the arguments after the command's own words are parsed, so positional[0] inside a
        // command is its first argument, e.g. Pie.zpk for {"inspect", "Pie.zpk", "--json"}.
        if (!parse_command_line({arguments.begin() + words, arguments.end()}, command.rules, line, error)) {
            err << "simmerlok-cli " << command.name << ": " << error << "\nUsage: simmerlok-cli " << command.name << " "
                << command.usage << "\n";
            return EXIT_USAGE;
        }
        // A command's help is answered only after parse_command_line has accepted the line.
        if (line.help) {
            print_command_help(command, out);
            return EXIT_DONE;
        }
        return command.run(line, out, err);
    }
    // arguments[0] is the word named here, even when a two-word command was meant, e.g. "archive"
    // followed by an unknown second word.
    err << "simmerlok-cli: unknown command " << arguments[0] << "\n";
    print_tool_help(err);
    return EXIT_USAGE;
}
