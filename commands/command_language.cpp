/*
 * Reads the game's language from the view for a command: a read failure becomes a "read" failure
 * after not_done, a refusal from the language setting becomes a refusal outcome, and otherwise
 * language is set and nothing is returned, so the command goes on.
 */
#include "commands/command_language.h"

#include "gamedata/game_language.h"

std::optional<CommandOutcome> read_command_language(GameFiles& view, const std::string& not_done, std::string& language)
{
    GameLanguage found;
    if (std::optional<FileFailure> failure = read_game_language(view, found)) return not_written(not_done, *failure, "read");
    if (found.refusal) return refused(*found.refusal);
    language = found.name;
    return std::nullopt;
}
