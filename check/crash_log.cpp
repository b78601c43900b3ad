/*
 * Finds the game's newest crash log and ties its last fatal error to an item the store added.
 * read_crash_report resolves the logs folder from fsgame.ltx by following the $logs$ alias through
 * alias_path. It then picks the most recently written xray_*.log there and cuts out the last FATAL
 * ERROR block with last_fatal_error. crash_names_our_item pulls candidate names out of that block
 * with named_texts and normalises each with as_game_name. It then asks record_added of each stored
 * record whether the name is that record's section, one of its written files or its model.
 */
#include "check/crash_log.h"

#include "platform/ascii.h"
#include "gamedata/ltx_configuration.h"
#include "gamedata/game_directory.h"
#include "model/text_lines.h"
#include "platform/os.h"

namespace {

std::string_view trimmed_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool is_absolute(std::string_view path)
{
    // A drive letter ("C:...") or a leading separator counts as absolute; any other root is taken
    // under the game directory by alias_path.
    return (path.size() >= 2 && path[1] == ':') || starts_with(path, "\\") || starts_with(path, "/");
}

// The fields of each "$alias$ = a | b | root | add" line.
std::vector<std::string> alias_fields(std::string_view fsgame, std::string_view alias)
{
    std::vector<std::string> fields;
    // Every line whose name matches refills the fields, so when fsgame defines an alias twice the
    // last definition wins. Text after ';' is a comment, and the name is compared lower-cased, so
    // callers pass alias in lower case.
    for_each_line(fsgame, [&](size_t, std::string_view line) {
        line = trimmed_blanks(line.substr(0, line.find(';')));
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || ascii_lowered(trimmed_blanks(line.substr(0, equals))) != alias) return;
        fields.clear();
        std::string_view rest = line.substr(equals + 1);
        while (true) {
            const size_t bar = rest.find('|');
            // Empty parts are kept as fields: "a||b" gives three fields, the middle one empty, so
            // positions stay as written.
            fields.emplace_back(trimmed_blanks(rest.substr(0, bar)));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    });
    return fields;
}

std::optional<std::string> alias_path(const GameDirectory& game_directory, std::string_view fsgame,
                                      const std::string& alias, int depth)
{
    // $fs_root$ is never looked up in fsgame: it is the game directory, given a trailing backslash
    // so the caller's added folder can follow directly.
    if (alias == "$fs_root$") return game_directory.path() + "\\";
    const std::vector<std::string> fields = alias_fields(fsgame, alias);
    // Fewer than three fields means no root: "$logs$ = true| false" names no folder.
    if (fields.size() < 3) return std::nullopt;
    const std::string& root = fields[2];
    std::optional<std::string> base;
    if (starts_with(root, "$") && root.size() > 1 && root.back() == '$') {
        if (depth == 0) return std::nullopt;
        base = alias_path(game_directory, fsgame, ascii_lowered(root), depth - 1);
    } else if (is_absolute(root)) {
        base = root;
    } else {
        base = game_directory.path() + "\\" + root;
    }
    if (!base) return std::nullopt;
    // A separator is added only when missing so the root and the added folder don't run together;
    // a missing fourth field adds nothing.
    if (!base->empty() && base->back() != '\\' && base->back() != '/') *base += "\\";
    return *base + (fields.size() > 3 ? fields[3] : std::string());
}

// The name in the game's folders a crash's quoted text stands for: lower case, backslashes, without
// a leading "gamedata\" or anything before it.
std::string as_game_name(std::string_view quoted)
{
    std::string name = ascii_lowered(quoted);
    for (char& c : name)
        if (c == '/') c = '\\';
    // Example: "D:\Game\GameData\Meshes\Food\Bun.ogf" becomes "meshes\food\bun.ogf". The last
    // "gamedata\" is cut, and only as a whole folder name, so "mygamedata\" stays; 9 is the length
    // of "gamedata\".
    const size_t gamedata = name.rfind("gamedata\\");
    if (gamedata != std::string::npos && (gamedata == 0 || name[gamedata - 1] == '\\'))
        name.erase(0, gamedata + 9);
    return name;
}

bool ends_with_part(const std::string& path, const std::string& tail)
{
    // Matches whole trailing path parts only: for "meshes\food\bun.ogf", "bun.ogf" and
    // "food\bun.ogf" match but "un.ogf" does not; an empty tail never matches.
    return !tail.empty() && path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
           (path.size() == tail.size() || path[path.size() - tail.size() - 1] == '\\');
}

// What of record the quoted name is: its section, a file it wrote, or the model its section names.
bool record_added(const ItemRecord& record, const std::string& name)
{
    // The section id is compared lower-cased, as the name already is.
    if (name == ascii_lowered(record.id)) return true;
    for (const AttachmentRecord& attachment : record.attachments) {
        const std::string path = as_game_name(attachment.relative_path);
        // Each name is also tried with ".ogf" added, so a model named without its extension still
        // matches.
        if (ends_with_part(path, name) || ends_with_part(path, name + ".ogf")) return true;
    }
    const size_t visual = record.items_ltx_block.find("\nvisual = ");
    if (visual != std::string::npos) {
        const size_t start = visual + 10;
        const size_t end = record.items_ltx_block.find_first_of("\r\n", start);
        std::string model = "meshes\\" + as_game_name(record.items_ltx_block.substr(start, end - start));
        if (model.size() < 4 || model.compare(model.size() - 4, 4, ".ogf") != 0) model += ".ogf";
        if (ends_with_part(model, name) || ends_with_part(model, name + ".ogf")) return true;
    }
    return false;
}

bool is_word_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The texts between single quotes in a line; the apostrophe of "Can't" opens none.
std::vector<std::string> quoted_texts(const std::string& line)
{
    std::vector<std::string> texts;
    for (size_t open = 0; open < line.size(); ++open) {
        // A quote right after a letter or digit is an apostrophe, and a closing quote must not be
        // followed by one, so "Can't open section 'tasty_bun'" yields tasty_bun. Underscores are
        // not word characters.
        if (line[open] != '\'' || (open > 0 && is_word_character(line[open - 1]))) continue;
        size_t close = open + 1;
        while (close < line.size() &&
               !(line[close] == '\'' && (close + 1 == line.size() || !is_word_character(line[close + 1]))))
            ++close;
        // An unclosed quote ends the scan: nothing after it is searched for further quotes.
        if (close == line.size()) break;
        texts.push_back(line.substr(open + 1, close - open - 1));
        // Scanning resumes after the closing quote, so it never opens a new text.
        open = close;
    }
    return texts;
}

// The texts of a line that may name what a record added: those between single quotes, then the bare
// words that hold a path separator or end in ".ogf" (the game names some models without quotes),
// without the punctuation around them.
std::vector<std::string> named_texts(const std::string& line)
{
    std::vector<std::string> texts = quoted_texts(line);
    for (size_t start = 0; start < line.size();) {
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        std::string_view word = std::string_view(line).substr(start, end - start);
        // start jumps past the space or tab; once end reaches the line's end, start passes it and
        // the loop stops. Empty words from repeated blanks are skipped below.
        start = end + 1;
        const size_t first = word.find_first_not_of("'\"(");
        // Leading quotes and brackets and trailing sentence punctuation are cut, so
        // "(meshes\food\bun.ogf)." gives meshes\food\bun.ogf. A word may repeat a quoted text; the
        // repeat only costs a second lookup.
        const size_t last = word.find_last_not_of("'\").,:;)");
        if (first == std::string_view::npos || last < first) continue;
        word = word.substr(first, last - first + 1);
        const std::string lower = ascii_lowered(word);
        if (word.find_first_of("\\/") != std::string_view::npos ||
            (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ogf") == 0))
            texts.emplace_back(word);
    }
    return texts;
}

}  // namespace

std::optional<std::string> logs_folder(const GameDirectory& game_directory, std::string_view fsgame)
{
    // Up to eight levels of aliases are followed before giving up.
    std::optional<std::string> folder = alias_path(game_directory, fsgame, "$logs$", 8);
    if (!folder) return std::nullopt;
    while (!folder->empty() && (folder->back() == '\\' || folder->back() == '/')) folder->pop_back();
    return folder;
}

std::vector<std::string> last_fatal_error(std::string_view log)
{
    std::vector<std::string> block;
    bool in_block = false;
    for_each_line(log, [&](size_t, std::string_view line) {
        const std::string_view text = trimmed_blanks(line);
        // Each FATAL ERROR line starts the block afresh, so after the whole log only the last one
        // remains.
        if (starts_with(text, "FATAL ERROR")) {
            block = {std::string(text)};
            in_block = true;
        } else if (in_block && starts_with(text, "[error]")) {
            block.emplace_back(text);
        } else if (in_block && !text.empty()) {
            in_block = false;
        }
    });
    return block;
}

std::string crash_names_our_item(const std::vector<std::string>& block, const std::vector<StoredRecord>& records)
{
    // The first match wins, in the order of the block's lines, then their texts, then the records;
    // the sentence quotes the name as the log wrote it. when is cut to 16 characters, the date and
    // time to the minute.
    for (const std::string& line : block) {
        for (const std::string& quoted : named_texts(line)) {
            const std::string name = as_game_name(quoted);
            for (const StoredRecord& stored : records) {
                if (!record_added(stored.record, name)) continue;
                return "The crash names '" + quoted + "', which '" + stored.record.name + "' added (" +
                       stored.record.how + " " + stored.record.when.substr(0, 16) +
                       "). Recovery > Remove Item... takes it out.";
            }
        }
    }
    return std::string();
}

// The logs folder as the game finds it: in any letter case, under the game directory or elsewhere.
static std::string found_folder(const GameDirectory& game_directory, const std::string& folder)
{
    const std::string& under = game_directory.path();
    // A folder under the game directory is resolved through the game directory, the rest keeping
    // its leading backslash; any other is found on disk with letter case ignored.
    if (starts_with(folder, under + "\\")) return game_directory.file(folder.substr(under.size()));
    return existing_path_ignoring_case(native_path(folder));
}

std::optional<CrashReport> read_crash_report(const GameDirectory& game_directory, const std::vector<StoredRecord>& records)
{
    std::string fsgame;
    const std::optional<std::string> fsgame_path = game_directory.file_in_existing_directory("\\fsgame.ltx");
    // Without fsgame.ltx the logs folder is unknown, so there is no report.
    if (!fsgame_path || !read_file(*fsgame_path, fsgame)) return std::nullopt;
    const std::optional<std::string> folder = logs_folder(game_directory, fsgame);
    if (!folder) return std::nullopt;
    const std::string logs = found_folder(game_directory, *folder);
    std::string newest;
    int64_t newest_time = 0;
    for (const std::string& name : files_in_directory(logs)) {
        const std::string lower = ascii_lowered(name);
        // Only names like xray_<user>.log count, compared lower-cased; 9 is "xray_" plus ".log",
        // so "xray_.log" is the shortest accepted.
        if (!starts_with(lower, "xray_") || lower.size() < 9 || lower.compare(lower.size() - 4, 4, ".log") != 0) continue;
        int64_t time = 0;
        if (!last_write_time(logs + native_path("\\") + name, time)) continue;
        // The newest by last write time wins; on equal times the first listed stays. A file whose
        // time can't be read is passed over.
        if (newest.empty() || time > newest_time) {
            newest = name;
            newest_time = time;
        }
    }
    if (newest.empty()) return std::nullopt;
    // path keeps the game's backslash form for the report, while reading uses the native path of
    // the found folder.
    const std::string path = *folder + "\\" + newest;
    std::string log;
    if (!read_file(logs + native_path("\\") + newest, log)) return std::nullopt;
    CrashReport report;
    report.block = last_fatal_error(log);
    if (report.block.empty()) return std::nullopt;
    const std::string under = game_directory.path() + "\\";
    // Example: with the game at C:\Game, C:\Game\logs\xray_user.log is reported as
    // logs\xray_user.log; a log elsewhere keeps its full path.
    report.log = starts_with(path, under) ? path.substr(under.size()) : path;
    report.our_item = crash_names_our_item(report.block, records);
    return report;
}
