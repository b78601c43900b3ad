// One thing the checker found: where (a file relative to the game directory, with backslashes and
// no leading one, and a line from 1) and how bad (the game stops, or may misbehave).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

enum class Severity { error, warning };

struct Finding {
    Severity severity;
    std::string file;  // "gamedata\config\system.ltx"
    size_t line;
    std::string text;
};

const char* severity_name(Severity severity);

// "error: gamedata\config\system.ltx:12: <text>"
std::string finding_line(const Finding& finding);

// "<n> errors, <m> warnings.", singular for exactly one.
std::string counts_line(size_t errors, size_t warnings);

// A game path ("\gamedata\...") as findings name it: without the leading backslash.
std::string finding_file(const std::string& relative_path);

// Collects findings in the order they are made, once each: a fault in a parent section reached
// through many items is one finding.
class FindingList {
public:
    void add(Severity severity, const std::string& relative_path, size_t line, std::string text);
    const std::vector<Finding>& all() const { return findings_; }
    size_t count(Severity severity) const;

private:
    std::vector<Finding> findings_;
    std::unordered_set<std::string> seen_;  // the lines of the findings made
};
