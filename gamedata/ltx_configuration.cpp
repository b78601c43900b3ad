/*
 * Loads an .ltx configuration one file at a time through GameFileReader, reading each include
 * depth-first at the line where it stands. Sections are built from string views into the file
 * bytes that the configuration keeps. Loader keeps a stack of the files being read, to catch
 * include cycles. Each file has at most one open section, which becomes known (indexed by
 * lower-case name, duplicates reported and dropped) at the next header or at the file's end. A
 * header's parents must already be known; their keys are copied first and the section's own lines
 * then replace them. Every fault becomes a finding rather than stopping the load.
 */
#include "gamedata/ltx_configuration.h"

#include "gamedata/ltx_line.h"
#include "model/text_lines.h"
#include "platform/ascii.h"

#include <cstring>

#include <optional>

namespace {

// The folder of a game path, with its trailing backslash.
std::string folder_of(const std::string& relative_path)
{
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the folder is empty;
    // "\gamedata\config\system.ltx" gives "\gamedata\config\".
    return relative_path.substr(0, relative_path.rfind('\\') + 1);
}

// folder + name with "." and ".." parts resolved and "/" read as "\"; never above the game directory.
std::string joined_path(const std::string& folder, std::string_view name)
{
    std::vector<std::string> parts;
    std::string both = folder + std::string(name);
    size_t start = 0;
    // Looping while start <= size also takes the part after the last separator. Empty parts from
    // leading or doubled separators are dropped, and a ".." with nothing left to drop is ignored:
    // "\gamedata\" + "..\..\x.ltx" gives "\x.ltx".
    while (start <= both.size()) {
        size_t end = both.find_first_of("\\/", start);
        if (end == std::string::npos) end = both.size();
        const std::string part = both.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string path;
    for (const std::string& part : parts) path += "\\" + part;
    return path;
}

// Keys of one section mostly share their first letters and often their length: the last byte
// tells most of them apart before a whole comparison.
bool same_name(std::string_view a, std::string_view b)
{
    // Bytes are compared exactly, so key names are case-sensitive, unlike section names, which are
    // lowered.
    return a.size() == b.size() && (a.empty() || (a.back() == b.back() && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

// A key given again, by the section itself or by a later parent, replaces the one before.
void set_key(LtxSection& section, const LtxKey& key)
{
    // A linear search, so building a section is quadratic in its key count; the replacing key
    // brings the file and line of the later definition.
    for (LtxKey *known = section.keys.data(), *end = known + section.keys.size(); known != end; ++known) {
        if (same_name(known->name, key.name)) {
            *known = key;
            return;
        }
    }
    section.keys.push_back(key);
}

class Loader {
public:
    Loader(const GameFileReader& files, LtxConfiguration& configuration, FindingList& findings)
        : files_(files), configuration_(configuration), findings_(findings)
    {
    }

    bool load(const std::string& relative_path)
    {
        // bytes is a deque, so growing it for nested includes leaves this string, and the views
        // already taken into earlier files, in place. An unreadable file's slot is taken back,
        // which keeps bytes and files index-aligned.
        std::string& bytes = configuration_.bytes.emplace_back();
        if (!files_.read(relative_path, bytes)) {
            configuration_.bytes.pop_back();
            return false;
        }
        // The index is taken only after a successful read; keys and sections store it in place of
        // the path.
        const uint32_t file = static_cast<uint32_t>(configuration_.files.size());
        configuration_.files.push_back(relative_path);
        reading_.push_back(ascii_lowered(relative_path));
        std::optional<LtxSection> open;
        for_each_line(bytes, [&](size_t number, std::string_view line) {
            // The length is checked on the raw line, before trimming or cutting comments.
            if (line.size() > LONGEST_LTX_LINE)
                add(Severity::error, file, number,
                    "Line of " + std::to_string(line.size()) + " bytes: the game reads lines of at most 4094 bytes.");
            line = ltx_line_content(line);
            if (line.empty()) return;
            if (line[0] == '#' && line.find("#include") != std::string_view::npos) {
                // The include is read here, while this file's section is still open. The included
                // file's sections therefore become known first, and keys after the include line
                // still join the open section.
                include(file, number, line);
            } else if (line[0] == '[') {
                if (open) make_known(std::move(*open));
                open = start_section(file, number, line);
            } else if (open) {
                // Without "=", the whole line is the name and the value is empty; the name is
                // trimmed, but the value keeps its blanks and quotes.
                const size_t equals = line.find('=');
                const std::string_view name = ltx_trimmed(line.substr(0, equals));
                const std::string_view value =
                    equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
                set_key(*open, {name, value, file, static_cast<uint32_t>(number)});
            }
        });
        // The file's last section becomes known before control returns to the including file.
        if (open) make_known(std::move(*open));
        reading_.pop_back();
        return true;
    }

private:
    void add(Severity severity, uint32_t file, size_t line, std::string text)
    {
        findings_.add(severity, configuration_.files[file], line, std::move(text));
    }

    void include(uint32_t file, size_t number, std::string_view line)
    {
        const size_t open_quote = line.find('"');
        if (open_quote == std::string_view::npos) {
            add(Severity::warning, file, number, "Include without a file name in double quotes: the game may not read it as meant.");
            return;
        }
        // A ';' or '//' in the name cut the line before its closing quote: the game takes what is left.
        const size_t close_quote = line.find('"', open_quote + 1);
        // With no closing quote, the length npos takes the rest of the line.
        const std::string_view name = line.substr(
            open_quote + 1, close_quote == std::string_view::npos ? close_quote : close_quote - open_quote - 1);
        const std::string path = joined_path(folder_of(configuration_.files[file]), name);
        // Only the chain of files now being read is checked, case ignored. A file included from
        // two separate places is therefore read twice, and its sections are reported as
        // duplicates.
        for (const std::string& reading : reading_) {
            if (reading == ascii_lowered(path)) {
                add(Severity::error, file, number,
                    "The include '" + std::string(name) + "' leads back to a file being read: the game never ends reading it.");
                return;
            }
        }
        if (!load(path)) add(Severity::error, file, number, "Can't find include file: '" + std::string(name) + "'.");
    }

    std::optional<LtxSection> start_section(uint32_t file, size_t number, std::string_view line)
    {
        // The name is everything between "[" and the first "]", lowered but not trimmed.
        const size_t close = line.find(']');
        if (close == std::string_view::npos) {
            add(Severity::error, file, number, "Bad ini section found: " + std::string(line));
            return std::nullopt;
        }
        LtxSection section;
        section.name = ascii_lowered(line.substr(1, close - 1));
        section.file = file;
        section.line = static_cast<uint32_t>(number);
        if (section.name.size() > LONGEST_SAVED_SECTION_NAME)
            add(Severity::warning, file, number,
                "Section name '" + section.name + "' is " + std::to_string(section.name.size()) +
                    " bytes long: saved games keep at most 63, so a save holding this item may not load.");
        // Text between "]" and ":" is ignored. Parents are comma-separated, trimmed and lowered,
        // and empty entries, such as one after a trailing comma, are skipped.
        std::string_view rest = line.substr(close + 1);
        const size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return section;
        rest.remove_prefix(colon + 1);
        while (true) {
            const size_t comma = rest.find(',');
            const std::string parent = ascii_lowered(ltx_trimmed(rest.substr(0, comma)));
            if (!parent.empty()) {
                // Only known sections qualify. The make_known call before start_section makes this
                // hold for the section just above in the same file. A missing parent is reported,
                // and the section still opens.
                const LtxSection* known = configuration_.section(parent);
                if (known == nullptr)
                    add(Severity::error, file, number, "Can't open section '" + parent + "'");
                else if (section.keys.empty())
                    section.keys = known->keys;  // each name once already
                else
                    for (const LtxKey& key : known->keys) set_key(section, key);
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return section;
    }

    void make_known(LtxSection section)
    {
        // On a duplicate name, the index keeps pointing at the first section, and the new one is
        // dropped with its keys.
        auto [place, added] = configuration_.index.emplace(section.name, configuration_.sections.size());
        if (!added) {
            const LtxSection& first = configuration_.sections[place->second];
            add(Severity::error, section.file, section.line,
                "Duplicate section '" + section.name + "' found (first at " +
                    finding_file(configuration_.files[first.file]) + ":" + std::to_string(first.line) + ").");
            return;
        }
        configuration_.sections.push_back(std::move(section));
    }

    const GameFileReader& files_;
    LtxConfiguration& configuration_;
    FindingList& findings_;
    std::vector<std::string> reading_;  // the files being read, outermost first, lower case
};

}  // namespace

const LtxSection* LtxConfiguration::section(const std::string& lower_case_name) const
{
    // The index is keyed on lowered names, so a mixed-case argument finds nothing.
    auto found = index.find(lower_case_name);
    return found == index.end() ? nullptr : &sections[found->second];
}

const LtxKey* find_key(const LtxSection& section, std::string_view name)
{
    // Names are unique within a section, so this is the only match.
    for (const LtxKey& key : section.keys)
        if (same_name(key.name, name)) return &key;
    return nullptr;
}

std::string ltx_value(std::string_view written)
{
    std::string value;
    value.reserve(written.size());
    bool quoted = false;
    // Quote characters toggle the state and are themselves kept: ` 10, "a b" ` gives `10,"a b"`.
    // An unclosed quote keeps blanks to the end.
    for (char c : written) {
        if (c == '"') quoted = !quoted;
        if (quoted || !is_ltx_blank(c)) value += c;
    }
    return value;
}

bool load_ltx_configuration(const GameFileReader& files, const std::string& root_path, LtxConfiguration& configuration,
                            FindingList& findings)
{
    configuration.index.reserve(16384);  // about what the game's own configuration holds
    return Loader(files, configuration, findings).load(root_path);
}
