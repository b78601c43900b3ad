/*
 * Keeps the game's files and item records as they stood before a reset, a deletion or a put-back,
 * each set in a numbered folder under KEPT_SETS_DIRECTORY. read_current_set gathers a set,
 * plan_kept_set writes it into the folder after the highest number, newest_kept_set reads back the
 * highest folder that parses whole, and plan_kept_set_deletion removes one. A folder holds
 * set.ltx, an index whose file_N and record_N sections name files of the same names beside it, so
 * the numbering ties index and bytes together.
 */
#include "gamedata/kept_sets.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_record.h"
#include "model/text_lines.h"
#include "platform/ascii.h"

#include <algorithm>
#include <map>

static const char* const SET_FILE = "set.ltx";

static bool is_number(const std::string& text)
{
    // At most nine digits, so stoul's result fits an unsigned; leading zeros are allowed, so "007"
    // is 7.
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The numbers of the set folders there are, smallest first.
static std::vector<unsigned> set_numbers(const GameDirectory& game_directory)
{
    std::vector<unsigned> numbers;
    // Folder names that are not numbers are ignored.
    if (std::optional<std::string> folder = game_directory.file_within_limit(KEPT_SETS_DIRECTORY))
        for (const std::string& name : directories_in_directory(*folder))
            if (is_number(name)) numbers.push_back(static_cast<unsigned>(std::stoul(name)));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<FileFailure> read_current_set(const GameDirectory& game_directory,
                                            const std::vector<std::string>& relative_paths, const char* what,
                                            KeptSet& set, std::vector<FileFailure>* unreadable)
{
    set = {};
    set.what = what;
    set.when = local_time_text();
    auto read = [&](const std::string& relative_path, std::optional<std::string>& bytes) -> std::optional<FileFailure> {
        const std::string path = game_directory.file(relative_path);
        // A missing path or a folder gives no bytes, so the file is kept as absent ("present =
        // no").
        if (!path_exists(path) || directory_exists(path)) return std::nullopt;  // a folder holds no file to lose
        FileError error;
        if (!read_file(path, bytes.emplace(), error)) return read_failure(path, error);
        return std::nullopt;
    };
    for (const std::string& relative_path : relative_paths) {
        KeptFile file{relative_path, std::nullopt};
        // With an unreadable list the failure is added to it and the file left out of the set;
        // without one the first failure returns.
        if (std::optional<FileFailure> failure = read(relative_path, file.bytes)) {
            if (!unreadable) return failure;
            unreadable->push_back(*failure);
            continue;
        }
        set.files.push_back(std::move(file));
    }
    // Records are read even with an unreadable list, and a record that fails to read fails the
    // whole call.
    if (std::optional<std::string> records = game_directory.file_within_limit(RECORDS_DIRECTORY))
        for (const std::string& name : files_in_directory(*records)) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ltx") != 0) continue;
            std::optional<std::string> bytes;
            if (std::optional<FileFailure> failure = read(std::string(RECORDS_DIRECTORY) + "\\" + name, bytes)) return failure;
            if (bytes) set.records.push_back({name, std::move(*bytes)});
        }
    return std::nullopt;
}

static std::string set_text(const KeptSet& set)
{
    std::string text = "; Simmerlok: the game's files as they stood before a reset, a deletion or a put-back.\r\n"
                       "[set]\r\nwhat = " + set.what + "\r\nwhen = " + set.when + "\r\n";
    // Files and records are numbered from 1 in order, matching the file_N and record_N names
    // plan_kept_set writes.
    for (size_t i = 0; i < set.files.size(); ++i)
        text += "\r\n[file_" + std::to_string(i + 1) + "]\r\npath = " + set.files[i].relative_path +
                "\r\npresent = " + (set.files[i].bytes ? "yes" : "no") + "\r\n";
    for (size_t i = 0; i < set.records.size(); ++i)
        text += "\r\n[record_" + std::to_string(i + 1) + "]\r\nname = " + set.records[i].file_name + "\r\n";
    return text;
}

std::optional<FileFailure> plan_kept_set(FilePlan& plan, const GameDirectory& game_directory, const KeptSet& set)
{
    const std::vector<unsigned> numbers = set_numbers(game_directory);
    // The next number is the largest plus one, 1 when there is none: folders 1 and 3 give 4, and
    // gaps are not filled.
    const std::string folder = std::string(KEPT_SETS_DIRECTORY) + "\\" + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
    std::vector<std::pair<std::string, std::string>> writes = {{folder + "\\" + SET_FILE, set_text(set)}};
    for (size_t i = 0; i < set.files.size(); ++i)
        if (set.files[i].bytes) writes.push_back({folder + "\\file_" + std::to_string(i + 1), *set.files[i].bytes});
    for (size_t i = 0; i < set.records.size(); ++i)
        writes.push_back({folder + "\\record_" + std::to_string(i + 1), set.records[i].bytes});
    for (const auto& [relative_path, bytes] : writes) {
        std::optional<std::string> path = game_directory.file_within_limit(relative_path);
        // Each path is checked before its write is planned; writes already planned stay in plan.
        if (!path) return FileFailure{game_directory.file(relative_path), {FileFault::path_too_long, 0}};
        plan_parent_directories(plan, game_directory, relative_path);
        plan_write(plan, *path, bytes);
    }
    return std::nullopt;
}

// set.ltx's sections in order, each a map of its keys; nothing when a line is neither.
static std::optional<std::vector<std::pair<std::string, std::map<std::string, std::string>>>> set_sections(const std::string& text)
{
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> sections;
    for (const std::string& line : split_lines(text)) {
        // Blank lines and lines starting with ";" are skipped.
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        const size_t equals = line.find(" = ");
        // A line that is no header and has no " = ", or comes before any header, makes the whole
        // text nothing; a repeated key keeps its last value.
        if (equals == std::string::npos || sections.empty()) return std::nullopt;
        sections.back().second[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return sections;
}

// The set in folder, read whole; nothing when any part of it is missing or malformed.
static std::optional<KeptSet> read_kept_set(const GameDirectory& game_directory, const std::string& folder)
{
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        std::optional<std::string> path = game_directory.file_within_limit(folder + "\\" + name);
        std::string bytes;
        if (!path || !read_file(*path, bytes)) return std::nullopt;
        return bytes;
    };
    const std::optional<std::string> text = read(SET_FILE);
    const auto sections = text ? set_sections(*text) : std::nullopt;
    // The first section must be "[set]".
    if (!sections || sections->empty() || sections->front().first != "set") return std::nullopt;
    KeptSet set;
    set.relative_path = folder;
    std::map<std::string, std::string> head = sections->front().second;
    set.what = head["what"], set.when = head["when"];
    // A "when" under 16 characters or an unknown "what" rejects the set.
    if (set.when.size() < 16 || (set.what != KEPT_BEFORE_RESET && set.what != KEPT_BEFORE_DELETION && set.what != KEPT_BEFORE_PUT_BACK))
        return std::nullopt;
    for (size_t i = 1; i < sections->size(); ++i) {
        const auto& [title, values] = (*sections)[i];
        // The number is what follows the first "_": "file_2" gives "2", read from the file named
        // file_2.
        const std::string number = title.substr(title.find('_') + 1);
        if (starts_with(title, "file_") && values.count("path") && values.count("present")) {
            KeptFile& file = set.files.emplace_back(KeptFile{values.at("path"), std::nullopt});
            // "present = yes" needs file_N readable; any other value leaves the file absent.
            if (values.at("present") == "yes" && !(file.bytes = read("file_" + number))) return std::nullopt;
        } else if (starts_with(title, "record_") && values.count("name")) {
            std::optional<std::string> bytes = read("record_" + number);
            if (!bytes) return std::nullopt;
            set.records.push_back({values.at("name"), std::move(*bytes)});
        } else {
            // Any other section rejects the whole set.
            return std::nullopt;
        }
    }
    return set;
}

std::optional<KeptSet> newest_kept_set(const GameDirectory& game_directory)
{
    const std::vector<unsigned> numbers = set_numbers(game_directory);
    // Highest number first; a set that fails to read gives way to the next lower one.
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number)
        if (std::optional<KeptSet> set = read_kept_set(game_directory, std::string(KEPT_SETS_DIRECTORY) + "\\" + std::to_string(*number)))
            return set;
    return std::nullopt;
}

void plan_kept_set_deletion(FilePlan& plan, const GameDirectory& game_directory, const KeptSet& set)
{
    // Only the files directly in the folder are planned for deletion.
    if (std::optional<std::string> folder = game_directory.file_within_limit(set.relative_path))
        for (const std::string& name : files_in_directory(*folder))
            plan_delete(plan, game_directory.file(set.relative_path + "\\" + name));
}
