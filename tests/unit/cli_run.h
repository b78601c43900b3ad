// simmerlok-cli's commands run in-process, with their own streams: what the command line tests and
// the tests of a command that the command line reaches both use.
#pragma once

#include "cli.h"

#include <sstream>
#include <string>
#include <vector>

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun cli(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int status = run_cli(arguments, out, err);
    return {status, out.str(), err.str()};
}
