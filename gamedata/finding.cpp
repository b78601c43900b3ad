/*
 * Formats check findings as "severity: file:line: text" lines. FindingList keeps findings in the
 * order they were added and drops exact repeats.
 */
#include "gamedata/finding.h"

#include <algorithm>

const char* severity_name(Severity severity)
{
    return severity == Severity::error ? "error" : "warning";
}

std::string finding_line(const Finding& finding)
{
    return std::string(severity_name(finding.severity)) + ": " + finding.file + ":" + std::to_string(finding.line) +
           ": " + finding.text;
}

std::string counts_line(size_t errors, size_t warnings)
{
    // The singular is used only for exactly one: (1, 0) gives "1 error, 0 warnings."
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
           (warnings == 1 ? " warning." : " warnings.");
}

std::string finding_file(const std::string& relative_path)
{
    // Only one leading backslash is stripped: "\gamedata\x.ltx" becomes "gamedata\x.ltx". An empty
    // path stays empty.
    return !relative_path.empty() && relative_path[0] == '\\' ? relative_path.substr(1) : relative_path;
}

void FindingList::add(Severity severity, const std::string& relative_path, size_t line, std::string text)
{
    Finding finding{severity, finding_file(relative_path), line, std::move(text)};
    // Repeats are detected by the whole formatted line, so the same text on another line or at
    // another severity is still kept.
    if (!seen_.insert(finding_line(finding)).second) return;
    findings_.push_back(std::move(finding));
}

size_t FindingList::count(Severity severity) const
{
    return static_cast<size_t>(std::count_if(findings_.begin(), findings_.end(),
                                             [severity](const Finding& f) { return f.severity == severity; }));
}
