// game: which game directory the other commands would use, and how it was found.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include <nlohmann/json.hpp>

int game_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const bool json = line.has("--json");
    std::string message;
    std::optional<LocatedGame> found = locate_game(line.option("--game"), message);
    const auto dump = [](const nlohmann::ordered_json& report) {
        return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    };
    if (found) {  // a directory named is not yet a game: the other commands would refuse it
        if (std::optional<std::string> refusal = not_a_game(found->directory)) {
            message = *refusal;
            found.reset();
        }
    }
    if (!found) {
        if (json) out << dump({{"directory", nullptr}, {"found_by", nullptr}, {"error", message}});
        err << message << "\n";
        return EXIT_REFUSED;
    }
    if (json)
        out << dump({{"directory", found->directory}, {"found_by", found->found_by}});
    else
        out << "Game directory: " << found->directory << "\nFound by:       " << found->found_by << "\n";
    return EXIT_DONE;
}
