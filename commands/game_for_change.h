// What every command that changes the game does before it reads anything: the game directory must
// be there, the game locked with an interrupted commit rolled back (command_lock.h), and the game's
// language known (command_language.h).
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "platform/os.h"

#include <optional>
#include <string>

// The game as a command that changes it holds it: the lock for as long as this lives, the view of
// its files (loose, else its archives) and the language of its string table.
struct GameForChange {
    FileLock lock;
    GameFiles view;
    std::string language;
};

// Fills game and gives nothing when the command may go on; otherwise the outcome that stops it:
// "The install directory does not exist.", another program's lock, or the file or the language
// setting that stops it, after not_done ("The item was not cooked").
std::optional<CommandOutcome> open_game_for_change(const GameDirectory& game_directory, const char* not_done,
                                                   GameForChange& game);
