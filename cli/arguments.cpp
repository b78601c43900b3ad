/*
 * Splits a command's arguments into positionals, flags and valued options against the command's
 * ArgumentRules, with lookup of an option's value afterwards.
 */
#include "arguments.h"

#include <algorithm>

static bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> CommandLine::option(const std::string& name) const
{
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

bool parse_command_line(const std::vector<std::string>& arguments, const ArgumentRules& rules, CommandLine& line,
                        std::string& error)
{
    line = CommandLine();
    // --help or -h anywhere wins before any other argument is checked, so even with an unknown
    // option only help is asked for.
    if (std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        line.help = true;
        return true;
    }
    bool only_positional = false;  // after "--", a name beginning with "-" is a file
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is positional, as is every argument after "--".
        if (only_positional || argument.size() < 2 || argument[0] != '-') {
            line.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            only_positional = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        // A flag given as "--json=1" is not taken as a flag; it is accepted only if the name is
        // also an option, else it is an unknown option.
        if (listed(rules.flags, name) && equals == std::string::npos) {
            line.flags.insert(name);
        } else if (listed(rules.options, name)) {
            if (line.options.count(name)) {
                error = name + " is given twice";
                return false;
            }
            if (equals != std::string::npos) {
                line.options[name] = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value even when it begins with "-": "--game
                // --json" sets --game to "--json".
                line.options[name] = arguments[++i];
            } else {
                error = name + " needs a value";
                return false;
            }
        } else {
            error = "unknown option " + argument;
            return false;
        }
    }
    // Counts are checked after all arguments: with two required and no more allowed, three
    // positionals give "expected 2 arguments, got 3".
    if (line.positional.size() < rules.positional || (line.positional.size() > rules.positional && !rules.more_positional)) {
        error = "expected " + std::string(rules.more_positional ? "at least " : "") + std::to_string(rules.positional) +
                " argument" + (rules.positional == 1 ? "" : "s") + ", got " + std::to_string(line.positional.size());
        return false;
    }
    return true;
}
