// simmerlok-cli check: the Check Game report of a game directory, as text or as one JSON object.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include "check/game_check.h"

#include <nlohmann/json.hpp>

namespace {

// Exit status for a game that could not be checked at all, kept apart from the status of a check
// that found errors.
constexpr int EXIT_NOT_CHECKED = 2;

void print_json(std::ostream& out, const GameCheck& check)
{
    nlohmann::ordered_json report = {{"findings", nlohmann::ordered_json::array()}};
    for (const Finding& finding : check.findings)
        report["findings"].push_back({{"severity", severity_name(finding.severity)},
                                      {"file", finding.file},
                                      {"line", finding.line},
                                      {"text", finding.text}});
    // crash is always present in the JSON, null when the check found none.
    if (check.crash)
        report["crash"] = {{"log", check.crash->log}, {"lines", check.crash->block}, {"our_item", check.crash->our_item}};
    else
        report["crash"] = nullptr;
    report["errors"] = check.errors;
    report["warnings"] = check.warnings;
    // The game's files are in its ANSI code page; bytes that are not UTF-8 show as U+FFFD.
    out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace

int check_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    std::string message;
    const std::optional<GameDirectory> game_directory = find_game_directory(line.option("--game"), message);
    // When no game directory is found, a GameCheck that was not checked is built with the search's
    // message, so both failures take the path below.
    const GameCheck check = game_directory ? check_game(*game_directory) : GameCheck{false, message, {}, 0, 0, {}};
    if (!check.checked) {
        // With --json the failure goes to out as an error object and also, as plain text, to err.
        if (line.has("--json"))
            out << nlohmann::ordered_json{{"error", check.failure}}.dump(2, ' ', false,
                                                                          nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
        err << check.failure << "\n";
        return EXIT_NOT_CHECKED;
    }
    if (line.has("--json"))
        print_json(out, check);
    else
        out << game_check_text(check, "\n");
    // Warnings alone still exit as done; any error refuses.
    return check.errors == 0 ? EXIT_DONE : EXIT_REFUSED;
}
