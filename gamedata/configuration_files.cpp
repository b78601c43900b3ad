/*
 * Keeps the six configuration files for one command. configuration_files makes entries without
 * bytes. read_configuration_file reads loose files, and read_archived_configuration_files takes
 * the rest from the archives or from an earlier pass. add_item_entries or replace_item_entries
 * then record changes as TextSplice edits and set changed. plan_changed_files hands each changed
 * file's spliced text to the FilePlan. Edits stay sorted by offset, the order spliced_source takes
 * them in. archived_bytes moves unchanged archive bytes out for the next pass.
 */
#include "gamedata/configuration_files.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_removal.h"
#include "gamedata/item_section.h"
#include "gamedata/stock_files.h"
#include "gamedata/string_table.h"
#include "gamedata/traders.h"

#include <algorithm>
#include <iterator>

std::vector<ConfigurationFile> configuration_files(const GameDirectory& game_directory, const std::string& language)
{
    std::vector<ConfigurationFile> files;
    for (const StockFile& stock : stock_files(language))
        files.push_back({stock, game_directory.file(stock.relative_path), std::nullopt, {}, false});
    return files;
}

ConfigurationFile& configuration_file(std::vector<ConfigurationFile>& files, const std::string& relative_path)
{
    for (ConfigurationFile& file : files)
        if (file.relative_path == relative_path) return file;
    return files.front();  // every caller names one of the six
}

ConfigurationFile& string_table_file(std::vector<ConfigurationFile>& files)
{
    for (ConfigurationFile& file : files)
        if (file.id == EMBEDDED_STRING_TABLE_XML) return file;
    return files.back();  // it is always one of the six
}

std::optional<FileFailure> read_configuration_file(ConfigurationFile& file)
{
    // Bytes already held, whether read or restored, are kept, so a second call never rereads and
    // never loses edits made against them.
    if (file.bytes) return std::nullopt;
    std::string bytes;
    FileError error;
    if (!read_file(file.path, bytes, error)) return read_failure(file.path, error);
    file.bytes = std::move(bytes);
    return std::nullopt;
}

std::optional<FileFailure> read_archived_configuration_files(GameFiles& view, std::vector<ConfigurationFile>& files,
                                                             std::vector<ConfigurationFile*>& missing,
                                                             ArchivedBytes& read_before)
{
    // missing is rebuilt from scratch on each call.
    missing.clear();
    for (ConfigurationFile& file : files) {
        GameFileSource source;
        // The first failure to locate a file ends the pass; files handled before it keep the bytes
        // they took.
        if (std::optional<FileFailure> failure = locate_game_file(view, file.relative_path, source)) return failure;
        if (source.kind == GameFileSource::missing) missing.push_back(&file);
        // Loose files are not read here, and bytes a file already has are kept.
        if (source.kind != GameFileSource::archive || file.bytes) continue;
        if (auto taken = read_before.find(file.relative_path); taken != read_before.end()) {
            // Moved out of read_before, so each handed-over copy is used once.
            file.bytes = std::move(taken->second);
            continue;
        }
        std::string bytes;
        if (std::optional<FileFailure> failure = read_located_file(view, source, bytes)) return failure;
        file.bytes = std::move(bytes);
    }
    return std::nullopt;
}

static bool is_trade_file(const ConfigurationFile& file)
{
    return std::any_of(std::begin(TRADE_FILE_PATHS), std::end(TRADE_FILE_PATHS),
                       [&](const char* trade_file) { return file.relative_path == trade_file; });
}

// Splices in text order, as spliced_source takes them.
static bool earlier(const TextSplice& a, const TextSplice& b)
{
    return a.at < b.at;
}

ArchivedBytes archived_bytes(std::vector<ConfigurationFile>& files)
{
    ArchivedBytes archived;
    for (ConfigurationFile& file : files)
        if (file.bytes && !file.changed && !path_exists(file.path)) archived[file.relative_path] = std::move(*file.bytes);
    return archived;
}

std::optional<FileFailure> add_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item, bool traders,
                                            ItemRecord& record)
{
    ConfigurationFile& table = string_table_file(files);
    std::optional<StringTableInsertion> entry = string_table_insertion(*table.bytes, item.name, item.description);
    // The string table is handled first, so this failure comes before any file has been edited.
    if (!entry) return read_failure(table.path, {FileFault::not_recognised, 0});
    record.string_table_file = table.relative_path;
    record.string_table_entry = std::move(entry->entry);
    record.string_table_dropped = std::move(entry->dropped);
    table.edits.push_back(std::move(entry->splice));
    table.changed = true;

    ConfigurationFile& items = configuration_file(files, ITEMS_LTX);
    record.items_ltx_block = item_section_text(item);
    // A zero-length splice at the end of the bytes is an append: for a 1200-byte items.ltx the
    // splice is {1200, 0, block}.
    items.edits.push_back({items.bytes->size(), 0, record.items_ltx_block});
    items.changed = true;

    if (!traders) return std::nullopt;
    for (ConfigurationFile& file : files) {  // the record lists the trade files in this order
        if (!is_trade_file(file)) continue;
        TradeFileWithItem edit = trade_file_with_item(*file.bytes, file.relative_path, item.name);
        // Assignment, not append: it relies on trade files having no edits at this point.
        file.edits = std::move(edit.splices);
        if (!edit.lines.empty()) file.changed = true;  // else none of its lists is in it
        record.trader_lines.insert(record.trader_lines.end(), edit.lines.begin(), edit.lines.end());
    }
    return std::nullopt;
}

std::optional<FileFailure> replace_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item,
                                                bool traders, const ItemRecord& old, ItemRecord& record)
{
    const auto file_named = [&](const std::string& relative_path) -> ConfigurationFile* {
        for (ConfigurationFile& file : files)
            if (file.relative_path == relative_path && file.bytes) return &file;
        return nullptr;
    };
    // One part of old swapped for its new text, in the file's edits kept in text order.
    const auto swap = [&](const std::string& relative_path, size_t at, size_t size, std::string text) -> std::optional<FileFailure> {
        ConfigurationFile* file = file_named(relative_path);
        // A position of npos means old's text was not found as written, or its file has no bytes.
        if (!file || at == std::string::npos) return read_failure(file ? file->path : relative_path, {FileFault::not_recognised, 0});
        // Text identical to what stands there adds no splice and does not mark the file changed.
        if (size == text.size() && file->bytes->compare(at, size, text) == 0) return std::nullopt;  // as it was
        const TextSplice splice{at, size, std::move(text)};
        // upper_bound keeps edits sorted by offset; a splice at an offset already used goes after
        // the existing ones.
        file->edits.insert(std::upper_bound(file->edits.begin(), file->edits.end(), splice, earlier), splice);
        file->changed = true;
        return std::nullopt;
    };
    const auto found = [&](const std::string& relative_path, const std::string& part) {
        ConfigurationFile* file = file_named(relative_path);
        return file ? file->bytes->find(part) : std::string::npos;
    };

    record.items_ltx_block = item_section_text(item);
    // The first occurrence of old's block in items.ltx is the one replaced.
    if (auto failure = swap(ITEMS_LTX, found(ITEMS_LTX, old.items_ltx_block), old.items_ltx_block.size(), record.items_ltx_block))
        return failure;
    record.string_table_file = old.string_table_file;
    record.string_table_entry = string_table_entry(item.name, item.description);
    record.string_table_dropped = old.string_table_dropped;
    if (auto failure = swap(old.string_table_file, found(old.string_table_file, old.string_table_entry),
                            old.string_table_entry.size(), record.string_table_entry))
        return failure;

    // With traders, each old line is kept and must still be found. Without, it is removed together
    // with its CR LF: a 7-character line takes out 9 bytes.
    for (const TraderLineRecord& line : old.trader_lines) {
        ConfigurationFile* file = file_named(line.relative_path);
        const size_t at = file ? trader_line_position(*file->bytes, line.list, line.line) : std::string::npos;
        if (traders) {
            record.trader_lines.push_back(line);
            if (at == std::string::npos) return read_failure(file ? file->path : line.relative_path, {FileFault::not_recognised, 0});
        } else if (auto failure = swap(line.relative_path, at, line.line.size() + 2, "")) {  // with its CR LF
            return failure;
        }
    }
    if (!traders) return std::nullopt;
    for (ConfigurationFile& file : files) {
        if (!is_trade_file(file)) continue;
        // old's lines are passed in, so a list that already holds one of them gets no second line.
        TradeFileWithItem edit = trade_file_with_item(*file.bytes, file.relative_path, item.name, old.trader_lines);
        if (edit.lines.empty()) continue;
        file.edits.insert(file.edits.end(), edit.splices.begin(), edit.splices.end());
        // The new splices can fall before earlier ones, so the whole list is re-sorted into text
        // order.
        std::sort(file.edits.begin(), file.edits.end(), earlier);
        file.changed = true;
        record.trader_lines.insert(record.trader_lines.end(), edit.lines.begin(), edit.lines.end());
    }
    return std::nullopt;
}

void plan_changed_files(FilePlan& plan, const std::vector<ConfigurationFile>& files)
{
    // Only changed files are planned, each as its bytes with the edits applied by spliced_source.
    for (const ConfigurationFile& file : files)
        if (file.changed) plan_write_pieces(plan, file.path, spliced_source(*file.bytes, file.edits));
}
