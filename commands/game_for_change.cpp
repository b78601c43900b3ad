/*
 * Runs the checks shared by every command that changes the game, in order: the directory's
 * refusal, then the lock, then the file view and the language. The first that stops is returned.
 */
#include "commands/game_for_change.h"

#include "commands/command_language.h"
#include "commands/command_lock.h"
#include "gamedata/game_directory.h"

std::optional<CommandOutcome> open_game_for_change(const GameDirectory& game_directory, const char* not_done,
                                                   GameForChange& game)
{
    if (std::optional<std::string> refusal = game_directory.refusal()) return refused(*refusal);
    if (std::optional<CommandOutcome> stop = lock_for_change(game_directory, not_done, game.lock)) return stop;
    // Opened only after lock_for_change, so the view sees the files after any interrupted commit
    // is rolled back.
    game.view = open_game_files(game_directory);
    return read_command_language(game.view, not_done, game.language);
}
