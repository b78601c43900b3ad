// The commands that put an item into a game: cook (an item file, as the editor's Cook) and install
// (a package, as the installer's Install). Both are the core's commands, one commit each.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include "commands/cook_command.h"
#include "model/item_file.h"
#include "commands/install_command.h"
#include "gamedata/game_files.h"
#include "gamedata/game_language.h"
#include "platform/ascii.h"
#include "package/package_format.h"

namespace {

// Whether the string table of the game's language says it is in UTF-8: then an item file a UTF-8
// editor wrote goes in as it is. A table that cannot be read is the Cook's to report.
bool game_texts_are_utf8(const GameDirectory& game_directory)
{
    GameFiles view = open_game_files(game_directory);
    GameLanguage language;
    std::optional<std::string> table;
    if (read_game_language(view, language) || language.refusal ||
        read_game_file(view, string_table_path(language.name), table) || !table)
        return false;
    return ascii_lowered(table->substr(0, table->find('>'))).find("utf-8") != std::string::npos;
}

}  // namespace

int cook_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    FoodItem item;
    std::string message;
    if (!load_item_file(line.positional[0], item, message, !game_texts_are_utf8(*game_directory))) {
        err << message << "\n";
        return EXIT_REFUSED;
    }
    const int status = finish(cook_item_into_game(*game_directory, item_as_the_form_gives_it(item),
                                                  line.has("--traders"), line.has("--replace")),
                              out, err);
    print_item_errors(item, err);
    return status;
}

int install_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::string& path = line.positional[0];
    MappedFile package;
    if (!map_package(path, package)) {
        err << "The package " << path << " could not be read (missing, unreadable or empty).\n";
        return EXIT_REFUSED;
    }
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(install_package_into_game(*game_directory, stored_package(package.bytes())), out, err);
}
