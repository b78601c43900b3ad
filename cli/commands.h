// The commands of simmerlok-cli. Each writes its report to out and its refusal to err, and returns
// an exit status of cli.h.
#pragma once

#include "arguments.h"

#include <ostream>

int inspect_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int debug_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int export_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int cook_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int install_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int list_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int remove_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int reset_command(const CommandLine& line, std::ostream& out, std::ostream& err);
int delete_local_command(const CommandLine& line, std::ostream& out, std::ostream& err);
