// simmerlok-cli: the editor's and the installer's work as a console program over the same core. Runs
// in-process too, so the tests can call it with their own streams.
#pragma once

#include "commands/command_outcome.h"  // EXIT_DONE, EXIT_REFUSED

#include <ostream>
#include <string>
#include <vector>

constexpr int EXIT_USAGE = 2;  // the command line itself is wrong

// Said on standard error by a command that changes the game when another program has been changing
// it for a second: the command waits for it (gamedata/game_lock.h).
constexpr const char* WAITING_FOR_THE_GAME = "Waiting for another program that is changing this game...\n";

// arguments without the program name, e.g. {"inspect", "Pie.zpk", "--json"}.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
