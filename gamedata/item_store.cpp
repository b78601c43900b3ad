/*
 * Builds and reads the store that each game directory keeps of its items: numbered records, the
 * originals of configuration files and the bytes that attachments replaced. new_item_record starts
 * a record, and plan_item_store adds the store's folders, kept bytes and record to a commit that
 * already holds the item's own changes. The record's text is made only when the commit writes it,
 * after the attachments, so it can carry their digests. store_before_item must run before the
 * configuration files change and changed_unkept_files after, to tell which originals to keep.
 * read_item_records, stored_record_named and read_removal_inputs serve Remove Item.
 */
#include "gamedata/item_store.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "platform/sha256.h"

#include <algorithm>
#include <map>

// Gives nothing both when the path is over the length limit and when the read fails, so callers
// cannot tell a missing file from an unreadable one.
static std::optional<std::string> read_game_file(const GameDirectory& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = game_directory.file_within_limit(relative_path);
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

// Only names ending in ".ltx" with at least one character before it are deleted; when the records
// folder's path is too long, nothing is planned.
void plan_record_deletions(FilePlan& plan, const GameDirectory& game_directory)
{
    std::optional<std::string> records = game_directory.file_within_limit(RECORDS_DIRECTORY);
    if (!records) return;
    for (const std::string& name : files_in_directory(*records)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ltx") == 0)
            plan_delete(plan, game_directory.file(RECORDS_DIRECTORY + std::string("\\") + name));
    }
}

ItemRecord new_item_record(const GameDirectory& game_directory, const FoodItem& item, const char* how)
{
    ItemRecord record;
    record.name = item.name;
    record.id = item_id_of(item.name);
    record.when = local_time_text();
    // The new order is one more than the largest order of any readable record: with records of
    // order 3 and 7 it becomes 8, so the new item lists after every record.
    for (const StoredRecord& stored : read_item_records(game_directory))
        record.order = std::max(record.order, stored.record.order);
    ++record.order;
    record.how = how;
    record.items_ltx_block = item_section_text(item);
    return record;
}

static void record_attachment(ItemRecord& record, const AttachmentFile& file, const FileDigest& written,
                              const std::optional<FileDigest>& replaced)
{
    AttachmentRecord attachment;
    attachment.relative_path = file.relative_path;
    attachment.size = written.size;
    attachment.sha256 = written.sha256;
    // Cells and archived digest are set only for an icon merged into the sheet, and the previous
    // size and digest only when a file stood there before.
    if (file.merged) {
        attachment.merged_cells = file.merged->cells;
        attachment.archived_sha256 = file.merged->archived_sha256;
    }
    if (replaced) {
        attachment.replaced = true;
        attachment.previous_size = replaced->size;
        attachment.previous_sha256 = replaced->sha256;
    }
    record.attachments.push_back(attachment);
}

// The size and digest of each file that attachments replace (nothing: a new file), read now a piece
// at a time; for a merged icon, of the units the store keeps.
static std::optional<FileFailure> digest_replaced_files(const GameDirectory& game_directory,
                                                        const std::vector<AttachmentFile>& attachments,
                                                        std::vector<std::optional<FileDigest>>& replaced)
{
    // One entry per attachment, in the same order, so replaced[i] belongs to attachments[i]. A
    // merged icon is digested from its kept units in memory, not from the sheet on disk. A missing
    // path or a folder stays nothing (a new file). A read failure returns at once.
    for (const AttachmentFile& attachment : attachments) {
        const std::string path = game_directory.file(attachment.relative_path);
        std::optional<FileDigest>& previous = replaced.emplace_back();
        if (attachment.merged) {
            const std::string& kept = *attachment.merged->kept_units;
            previous = FileDigest{kept.size(), sha256_hex(kept)};
        } else if (path_exists(path) && !directory_exists(path)) {
            FileError error;
            if (!sha256_of_file(path, previous.emplace(), error)) return read_failure(path, error);
        }
    }
    return std::nullopt;
}

// The record's text, made as the commit writes it: the attachments were planned before it, so their
// digests were taken as they were written. One without a digest stops the commit, so that no record
// is ever wrong about what it wrote.
static ByteSource record_source(ItemRecord record, const std::vector<AttachmentFile>& attachments,
                                std::vector<std::optional<FileDigest>> replaced)
{
    // The lambda holds its own copies; it runs when the commit reaches the record, after the
    // attachment writes have set their written digests.
    return [record = std::move(record), attachments, replaced = std::move(replaced)](const ByteSink& write,
                                                                                     FileError& error) {
        ItemRecord complete = record;
        for (size_t i = 0; i < attachments.size(); ++i) {
            // A missing or empty digest fails the write with FileFault::other, so no record is
            // written that would be wrong about what the commit wrote.
            if (!attachments[i].written || attachments[i].written->sha256.empty()) {
                error = {FileFault::other, 0};
                return false;
            }
            record_attachment(complete, attachments[i], *attachments[i].written, replaced[i]);
        }
        return write(item_record_text(complete));
    };
}

// The record path for a new item whose record and kept bytes are all free. Reset takes records away
// but keeps the bytes attachments replaced, so a later item of the same id must not write over them.
static std::string free_record_relative_path(const GameDirectory& game_directory, const std::string& id,
                                             size_t attachments)
{
    // Candidates are the plain record path, then "-2", "-3"… put before ".ltx": "bread.ltx" taken
    // gives "bread-2.ltx". A path over the limit counts as free, and plan_item_store then refuses
    // it as too long.
    const std::string first = record_relative_path(id);
    for (unsigned n = 1;; ++n) {
        const std::string candidate =
            n == 1 ? first : first.substr(0, first.size() - 4) + "-" + std::to_string(n) + ".ltx";
        bool taken = false;
        // i = 0 tests the record itself, and i = 1 to attachments tests each kept-bytes path,
        // numbered from 1 as plan_item_store numbers them.
        for (size_t i = 0; i <= attachments && !taken; ++i) {
            std::optional<std::string> path =
                game_directory.file_within_limit(i == 0 ? candidate : previous_bytes_relative_path(candidate, i));
            taken = path && path_exists(*path);
        }
        if (!taken) return candidate;
    }
}

// The change of plan that writes the file at relative_path, if any.
static FileChange* planned_change(FilePlan& plan, const GameDirectory& game_directory, const std::string& relative_path)
{
    const std::string path = game_directory.file(relative_path);
    // Matched by equal full path; nullptr when plan writes nothing there, and such entries are
    // later skipped.
    for (FileChange& change : plan.changes)
        if (change.path == path) return &change;
    return nullptr;
}

// The nearest directory that exists on the way to path (path itself when it is one).
static std::string nearest_existing_directory(std::string path)
{
    // Drops one component per step at the last "\" or "/": with config missing,
    // "C:\g\gamedata\config\x.ltx" gives "C:\g\gamedata"; empty when no part exists.
    while (!path.empty() && !directory_exists(path)) {
        const size_t separator = path.find_last_of("\\/");
        path = separator == std::string::npos ? std::string() : path.substr(0, separator);
    }
    return path;
}

std::optional<FileFailure> plan_item_store(FilePlan& plan, const GameDirectory& game_directory, ItemRecord record,
                                           const std::vector<AttachmentFile>& attachments,
                                           const std::vector<ConfigurationBefore>& changed_configuration,
                                           const std::string* record_in_place)
{
    // Digests come first, so a read failure returns before anything is planned.
    std::vector<std::optional<FileDigest>> replaced;
    if (std::optional<FileFailure> failure = digest_replaced_files(game_directory, attachments, replaced)) return failure;
    std::optional<std::string> too_long;
    // Notes the first path over the limit and goes on with an empty path; the failure is returned
    // before plan is touched.
    auto store_path = [&](const std::string& relative) {
        std::optional<std::string> path = game_directory.file_within_limit(relative);
        if (!path && !too_long) too_long = game_directory.file(relative);
        return path.value_or(std::string());
    };
    // The store is planned apart and joined to plan only at the end, so every failure leaves plan
    // unchanged.
    FilePlan store;
    std::vector<std::pair<FileChange*, std::string>> kept;  // a change whose original the commit moves into the store
    for (const char* relative : {"\\gamedata", STORE_DIRECTORY, ORIGINALS_DIRECTORY, RECORDS_DIRECTORY})
        store.directories.push_back(store_path(relative));
    for (const ConfigurationBefore& changed : changed_configuration) {
        const std::string original = original_relative_path(changed.relative_path);
        // Another language's string table is kept in a folder of its own.
        const std::string folder = original.substr(0, original.rfind('\\'));
        if (folder != ORIGINALS_DIRECTORY) store.directories.push_back(store_path(folder));
        std::string path = store_path(original);
        // An original already in the store stays the one from the first change; a path over the
        // limit is skipped here and refused below.
        if (path.empty() || path_exists(path)) continue;  // the first change only
        // Bytes not on disk are written from memory; otherwise the commit's own change of the file
        // is made to keep the original it replaces.
        if (changed.bytes_not_on_disk) plan_write_view(store, path, *changed.bytes_not_on_disk);
        else kept.push_back({planned_change(plan, game_directory, changed.relative_path), path});
    }
    const std::string record_path =
        record_in_place ? *record_in_place : free_record_relative_path(game_directory, record.id, attachments.size());
    // Kept bytes are numbered i + 1: a merged icon's units are written, a replaced file is moved,
    // and a new file keeps nothing.
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].merged)
            plan_write_view(store, store_path(previous_bytes_relative_path(record_path, i + 1)),
                            *attachments[i].merged->kept_units);
        else if (replaced[i])
            kept.push_back({planned_change(plan, game_directory, attachments[i].relative_path),
                            store_path(previous_bytes_relative_path(record_path, i + 1))});
    // The record is the store's last change and the store follows plan's changes, so its text is
    // made after every attachment is written.
    plan_write_pieces(store, store_path(record_path), record_source(std::move(record), attachments, std::move(replaced)));
    if (too_long) return FileFailure{*too_long, {FileFault::path_too_long, 0}};

    // A rename cannot leave its volume, and a junction or link may put the store on another: there
    // the store gets a copy, read now, of the file the commit replaces. A linked file is copied
    // anyway, so the folders decide, each pair asked once: the system answers slowly (under Wine in
    // about a millisecond), and the configuration files share one folder, their originals another.
    std::map<std::pair<std::string, std::string>, bool> same_volume;
    std::vector<std::pair<FileChange*, std::string>> renamed;
    // A null change means plan does not write that file, so there is nothing to keep.
    for (const auto& [change, path] : kept) {
        if (!change) continue;
        // Each folder pair is asked once; later files of the same folders reuse the answer.
        const auto folders = std::make_pair(nearest_existing_directory(change->path), nearest_existing_directory(path));
        auto known = same_volume.find(folders);
        if (known == same_volume.end())
            known = same_volume.emplace(folders, on_same_volume(folders.first, folders.second)).first;
        // On the same volume the commit renames the original into the store; otherwise a copy is
        // read now and written, and a read failure fails the command.
        if (known->second) {
            renamed.push_back({change, path});
            continue;
        }
        std::string bytes;
        FileError error;
        if (!read_file(change->path, bytes, error)) return read_failure(change->path, error);
        plan_write(store, path, std::move(bytes));
    }
    // The renames are set only after every copy was read, so a read failure above leaves plan's
    // changes untouched.
    for (const auto& [change, path] : renamed) change->keep_original_as = path;
    plan.directories.insert(plan.directories.end(), store.directories.begin(), store.directories.end());
    for (FileChange& change : store.changes) plan.changes.push_back(std::move(change));
    return std::nullopt;
}

StoreBefore store_before_item(const GameDirectory& game_directory, const std::vector<ConfigurationFile>& files)
{
    // Only files with bytes whose original the store lacks are listed, with whether they are on
    // disk; a path over the limit is left out.
    StoreBefore before;
    for (const ConfigurationFile& file : files) {
        if (!file.bytes) continue;
        std::optional<std::string> original = game_directory.file_within_limit(original_relative_path(file.relative_path));
        if (original && !path_exists(*original))
            before.unkept.push_back({file.relative_path, path_exists(file.path)});
    }
    return before;
}

std::vector<ConfigurationBefore> changed_unkept_files(const std::vector<ConfigurationFile>& files,
                                                      const StoreBefore& before)
{
    std::vector<ConfigurationBefore> changed;
    // Bytes are pointed to only for a file not on disk, so files must outlive the commit; the same
    // path twice in files gives two entries.
    for (const auto& [relative_path, on_disk] : before.unkept)
        for (const ConfigurationFile& file : files)
            if (file.changed && file.relative_path == relative_path)
                changed.push_back({relative_path, on_disk ? nullptr : &*file.bytes});
    return changed;
}

std::vector<StoredRecord> read_item_records(const GameDirectory& game_directory)
{
    std::vector<StoredRecord> records;
    std::optional<std::string> directory = game_directory.file_within_limit(RECORDS_DIRECTORY);
    if (!directory) return records;
    // A file that cannot be read or parsed is skipped; stable_sort keeps the folder's order
    // between records listed_before does not tell apart.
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

std::optional<StoredRecord> stored_record_named(const GameDirectory& game_directory, const std::string& name)
{
    // The first exact match of the name in listed order is returned.
    for (StoredRecord& stored : read_item_records(game_directory))
        if (stored.record.name == name) return std::move(stored);
    return std::nullopt;
}

std::optional<FileFailure> read_removal_inputs(const GameDirectory& game_directory, const StoredRecord& stored,
                                               FileContents& contents)
{
    // Each file gets an entry in contents even when missing, so plan_item_removal finds every
    // path; a path over the limit counts as missing.
    for (const std::string& relative_path : files_read_by_removal(stored.record, stored.relative_path)) {
        std::optional<std::string>& bytes = contents[relative_path];
        const std::optional<std::string> path = game_directory.file_within_limit(relative_path);
        if (!path || !path_exists(*path)) continue;
        FileError error;
        if (!read_file(*path, bytes.emplace(), error)) return read_failure(*path, error);
    }
    return std::nullopt;
}
