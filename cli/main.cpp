/*
 * Hands every argument after the program's own name to run_cli, with the standard output and error
 * streams, and exits with the status it gives.
 */
#include "cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return run_cli(arguments, std::cout, std::cerr);
}
