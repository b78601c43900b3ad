// The commands that put an item into a game: cook (an item file, as the editor's Cook) and install
// (a package, as the installer's Install). Both are the core's commands, one commit each.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include "commands/cook_command.h"
#include "model/item_file.h"
#include "commands/install_command.h"
#include "package/package_format.h"

int cook_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    FoodItem item;
    std::string message;
    if (!load_item_file(line.positional[0], item, message)) {
        err << message << "\n";
        return EXIT_REFUSED;
    }
    const std::optional<std::string> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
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
    const std::optional<std::string> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(install_package_into_game(*game_directory, stored_package(package.bytes())), out, err);
}
