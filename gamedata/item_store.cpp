#include "gamedata/item_store.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "gamedata/traders.h"
#include "platform/sha256.h"

#include <algorithm>

static std::optional<std::string> read_game_file(const std::string& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = game_path(game_directory, relative_path);
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

ItemRecord new_item_record(const FoodItem& item, const char* how)
{
    ItemRecord record;
    record.name = item.name;
    record.id = item_id_of(item.name);
    record.when = local_time_text();
    record.how = how;
    record.items_ltx_block = item_section_text(item);
    return record;
}

bool record_string_table_entry(ItemRecord& record, const std::string& before, const std::string& after)
{
    static const std::string CLOSING_TAG = "</string_table>";
    size_t common = 0;
    while (common < before.size() && common < after.size() && before[common] == after[common]) ++common;
    if (before.compare(common, CLOSING_TAG.size(), CLOSING_TAG) != 0 || after.size() < common + CLOSING_TAG.size() ||
        after.compare(after.size() - CLOSING_TAG.size(), CLOSING_TAG.size(), CLOSING_TAG) != 0)
        return false;
    record.string_table_entry = after.substr(common, after.size() - CLOSING_TAG.size() - common);
    record.string_table_dropped = before.substr(common + CLOSING_TAG.size());
    return true;
}

void record_trader_lines(ItemRecord& record, const std::string& relative_path, const std::string& after)
{
    for (const TraderRow& row : TRADER_ROWS) {
        const std::string line = record.id + " = " + row.value;
        if (relative_path == row.relative_path && trader_line_position(after, row.header, line) != std::string::npos)
            record.trader_lines.push_back({row.relative_path, row.header, line});
    }
}

void record_attachment(ItemRecord& record, const std::string& relative_path, const FileDigest& written,
                       const std::optional<FileDigest>& replaced)
{
    AttachmentRecord attachment;
    attachment.relative_path = relative_path;
    attachment.size = written.size;
    attachment.sha256 = written.sha256;
    if (replaced) {
        attachment.replaced = true;
        attachment.previous_size = replaced->size;
        attachment.previous_sha256 = replaced->sha256;
    }
    record.attachments.push_back(attachment);
}

// The game-relative path ("\\gamedata\\...") of a full path under game_directory.
static std::string relative_to_game(const std::string& game_directory, const std::string& full_path)
{
    std::string relative = full_path.substr(native_path(game_directory).size());
    for (char& c : relative)
        if (c == '/') c = '\\';
    return relative;
}

std::optional<FileFailure> record_planned_attachments(ItemRecord& record, const FilePlan& plan, size_t first,
                                                      const std::string& game_directory)
{
    for (size_t i = first; i < plan.changes.size(); ++i) {
        const FileChange& change = plan.changes[i];
        FileDigest written;
        std::optional<FileDigest> previous;
        FileError error;
        if (!digest_of_pieces(change_content(change), written, error) ||
            (path_exists(change.path) && !directory_exists(change.path) &&
             !sha256_of_file(change.path, previous.emplace(), error)))
            return FileFailure{change.path, file_fault_reason(error)};
        record_attachment(record, relative_to_game(game_directory, change.path), written, previous);
    }
    return std::nullopt;
}

// The record path for a new item whose record and kept bytes are all free. Reset takes records away
// but keeps the bytes attachments replaced, so a later item of the same id must not write over them.
static std::string free_record_relative_path(const std::string& game_directory, const std::string& id,
                                             size_t attachments)
{
    const std::string first = record_relative_path(id);
    for (unsigned n = 1;; ++n) {
        const std::string candidate =
            n == 1 ? first : first.substr(0, first.size() - 4) + "-" + std::to_string(n) + ".ltx";
        bool taken = false;
        for (size_t i = 0; i <= attachments && !taken; ++i) {
            std::optional<std::string> path =
                game_path(game_directory, i == 0 ? candidate : previous_bytes_relative_path(candidate, i));
            taken = path && path_exists(*path);
        }
        if (!taken) return candidate;
    }
}

// The change of plan that writes the file at relative_path, if any.
static FileChange* planned_change(FilePlan& plan, const std::string& game_directory, const std::string& relative_path)
{
    const std::string path = native_path(game_directory + relative_path);
    for (FileChange& change : plan.changes)
        if (change.path == path) return &change;
    return nullptr;
}

// The nearest directory that exists on the way to path (path itself when it is one).
static std::string nearest_existing_directory(std::string path)
{
    while (!path.empty() && !directory_exists(path)) {
        const size_t separator = path.find_last_of("\\/");
        path = separator == std::string::npos ? std::string() : path.substr(0, separator);
    }
    return path;
}

std::optional<FileFailure> plan_item_store(FilePlan& plan, const std::string& game_directory, const ItemRecord& record,
                                           const std::vector<ConfigurationBefore>& changed_configuration)
{
    std::optional<std::string> too_long;
    auto store_path = [&](const std::string& relative) {
        std::optional<std::string> path = game_path(game_directory, relative);
        if (!path && !too_long) too_long = native_path(game_directory + relative);
        return path.value_or(std::string());
    };
    FilePlan store;
    std::vector<std::pair<FileChange*, std::string>> kept;  // a change whose original the commit moves into the store
    for (const char* relative : {"\\gamedata", STORE_DIRECTORY, ORIGINALS_DIRECTORY, RECORDS_DIRECTORY})
        store.directories.push_back(store_path(relative));
    for (const ConfigurationBefore& changed : changed_configuration) {
        std::string path = store_path(original_relative_path(changed.relative_path));
        if (path.empty() || path_exists(path)) continue;  // the first change only
        if (changed.stock_bytes) plan_write_view(store, path, *changed.stock_bytes);
        else kept.push_back({planned_change(plan, game_directory, changed.relative_path), path});
    }
    const std::string record_path = free_record_relative_path(game_directory, record.id, record.attachments.size());
    plan_write(store, store_path(record_path), item_record_text(record));
    for (size_t i = 0; i < record.attachments.size(); ++i)
        if (record.attachments[i].replaced)
            kept.push_back({planned_change(plan, game_directory, record.attachments[i].relative_path),
                            store_path(previous_bytes_relative_path(record_path, i + 1))});
    if (too_long) return FileFailure{*too_long, file_fault_reason({FileFault::path_too_long, 0})};

    // A rename cannot leave its volume, and a junction or link may put the store on another: there
    // the store gets a copy, read now, of the file the commit replaces.
    std::vector<std::pair<FileChange*, std::string>> renamed;
    for (const auto& [change, path] : kept) {
        if (!change) continue;
        if (on_same_volume(change->path, nearest_existing_directory(path))) {
            renamed.push_back({change, path});
            continue;
        }
        std::string bytes;
        FileError error;
        if (!read_file(change->path, bytes, error)) return FileFailure{change->path, file_fault_reason(error)};
        plan_write(store, path, std::move(bytes));
    }
    for (const auto& [change, path] : renamed) change->keep_original_as = path;
    plan.directories.insert(plan.directories.end(), store.directories.begin(), store.directories.end());
    for (FileChange& change : store.changes) plan.changes.push_back(std::move(change));
    return std::nullopt;
}

StoreBefore store_before_item(const std::string& game_directory, const std::vector<ConfigurationFile>& files)
{
    StoreBefore before;
    for (const ConfigurationFile& file : files) {
        if (!file.bytes) continue;
        std::optional<std::string> original = game_path(game_directory, original_relative_path(file.relative_path));
        if (original && !path_exists(*original))
            before.unkept.push_back({file.relative_path, path_exists(file.path) ? std::nullopt : file.bytes});
        if (std::string(file.relative_path) == STRING_TABLE_XML) before.string_table = *file.bytes;
        if (std::string(file.relative_path) == ITEMS_LTX) before.items_ltx_size = file.bytes->size();
    }
    return before;
}

ItemRecord record_of_item_entries(const FoodItem& item, const char* how, const std::vector<ConfigurationFile>& files,
                                  const StoreBefore& before)
{
    ItemRecord record = new_item_record(item, how);
    for (const ConfigurationFile& file : files) {
        if (!file.changed || !file.bytes) continue;
        const std::string path = file.relative_path;
        if (path == ITEMS_LTX) record.items_ltx_block = file.bytes->substr(before.items_ltx_size);
        else if (path == STRING_TABLE_XML) record_string_table_entry(record, before.string_table, *file.bytes);
        else record_trader_lines(record, path, *file.bytes);
    }
    return record;
}

std::vector<ConfigurationBefore> changed_unkept_files(const std::vector<ConfigurationFile>& files,
                                                      const StoreBefore& before)
{
    std::vector<ConfigurationBefore> changed;
    for (const auto& [relative_path, stock_bytes] : before.unkept)
        for (const ConfigurationFile& file : files)
            if (file.changed && std::string(file.relative_path) == relative_path)
                changed.push_back({relative_path, stock_bytes ? &*stock_bytes : nullptr});
    return changed;
}

std::vector<StoredRecord> read_item_records(const std::string& game_directory)
{
    std::vector<StoredRecord> records;
    std::optional<std::string> directory = game_path(game_directory, RECORDS_DIRECTORY);
    if (!directory) return records;
    for (const std::string& name : files_in_directory(*directory)) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ltx") != 0) continue;
        const std::string relative_path = std::string(RECORDS_DIRECTORY) + "\\" + name;
        std::optional<std::string> text = read_game_file(game_directory, relative_path);
        std::optional<ItemRecord> record = text ? parse_item_record(*text) : std::nullopt;
        if (record) records.push_back({relative_path, *record});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const StoredRecord& a, const StoredRecord& b) { return listed_before(a.record, b.record); });
    return records;
}

FileContents read_removal_inputs(const std::string& game_directory, const StoredRecord& stored)
{
    FileContents contents;
    for (const std::string& path : files_read_by_removal(stored.record, stored.relative_path))
        contents[path] = read_game_file(game_directory, path);
    return contents;
}

static std::string full_path(const std::string& game_directory, const std::string& relative_path)
{
    return native_path(game_directory + relative_path);
}

RemovalOutcome remove_stored_item(const std::string& game_directory, const StoredRecord& stored)
{
    const std::string& name = stored.record.name;
    auto not_removed = [&](const std::string& path, const std::string& reason) {
        return RemovalOutcome{false, "'" + name + "' was not removed: '" + path + "' could not be written (" + reason +
                                         "). Nothing was changed."};
    };
    if (std::optional<FileFailure> failure = recover_interrupted_commit(game_directory))
        return not_removed(failure->path, failure->reason);

    RemovalPlan removal = plan_item_removal(stored.record, stored.relative_path, read_removal_inputs(game_directory, stored));
    if (!removal.changed_file.empty())
        return {false, "'" + name + "' cannot be removed automatically: '" + full_path(game_directory, removal.changed_file) +
                           "' was changed after it was added. Nothing was changed."};
    FilePlan plan;
    for (const RemovalChange& change : removal.changes) {
        std::optional<std::string> path = game_path(game_directory, change.relative_path);
        if (!path) return not_removed(full_path(game_directory, change.relative_path), "its path is too long");
        if (change.bytes) plan_write(plan, *path, *change.bytes);
        else plan_delete(plan, *path);
    }
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_removed(failure->path, failure->reason);
    return {true, "'" + name + "' was removed."};
}
