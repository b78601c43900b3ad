// simmerlok-cli's argument rules: each command takes a fixed number of positional arguments, some
// flags (--traders) and some options with a value (--game DIR, or --game=DIR).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct ArgumentRules {
    size_t positional = 0;                // exactly this many (at least, with more_positional)
    std::vector<std::string> flags;       // e.g. "--json"
    std::vector<std::string> options;     // e.g. "--game", each followed by its value
    bool more_positional = false;         // any number of further positionals (file names)
};

struct CommandLine {
    std::vector<std::string> positional;
    std::set<std::string> flags;
    std::map<std::string, std::string> options;
    bool help = false;  // --help or -h anywhere: nothing else is checked

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> option(const std::string& name) const;
};

// The command's arguments (the command name already taken off). False with error for an unknown
// flag or option, an option without its value, one given twice, or the wrong number of positionals.
bool parse_command_line(const std::vector<std::string>& arguments, const ArgumentRules& rules, CommandLine& line,
                        std::string& error);
