// simmerlok-cli: the editor's and the installer's work as a console program over the same core. Runs
// in-process too, so the tests can call it with their own streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The exit statuses of simmerlok-cli; the commands below it only say what happened.
constexpr int EXIT_DONE = 0;     // the command did its work
constexpr int EXIT_REFUSED = 1;  // refused or failed: nothing changed
constexpr int EXIT_USAGE = 2;    // the command line itself is wrong

// Said on standard error by a command that changes the game when another program has been changing
// it for a second: the command waits for it (gamedata/game_lock.h).
constexpr const char* WAITING_FOR_THE_GAME = "Waiting for another program that is changing this game...\n";

// arguments without the program name, e.g. {"inspect", "Pie.zpk", "--json"}.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
