// The commands of simmerlok-cli. Each writes its report to out and its refusal to err, and returns
// an exit status of cli.h.
#pragma once

#include "arguments.h"

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "model/food_item.h"

#include <optional>
#include <ostream>
#include <string>

// Prints the outcome's message, to out on success and to err otherwise, and gives its exit status.
int finish(const CommandOutcome& outcome, std::ostream& out, std::ostream& err);

int inspect_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int debug_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int export_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int cook_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int install_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int list_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int remove_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int item_from_game_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int reset_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int check_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int put_back_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int delete_local_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int archive_list_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int archive_extract_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int icon_place_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int icon_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int game_files_command(const CommandLine& line, std::ostream& out, std::ostream& err);

// The game directory of the command line (--game, else as game_discovery.h finds it), which must
// exist; nothing after telling err why not.
std::optional<GameDirectory> existing_game_directory(const CommandLine& line, std::ostream& err);

// existing_game_directory for a command that changes the game: when another program is still
// changing it after a second, says on err that the command waits for it (the command then waits for
// the lock itself, up to its own limit).
std::optional<GameDirectory> game_directory_to_change(const CommandLine& line, std::ostream& err);

// Why the commands would not take game_directory as the game (GameDirectory::refusal, with a second
// line naming a folder that does not exist); nothing when they would.
std::optional<std::string> not_a_game(const GameDirectory& game_directory);
int game_command(const CommandLine& line, std::ostream& out, std::ostream& err);

// The errors of the item's Auto Debug report (an item without a name or a size), a line each, for
// cook and export to print after their result.
void print_item_errors(const FoodItem& item, std::ostream& err);
