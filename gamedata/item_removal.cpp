// What each part of an item looks like in the files, and why taking it out restores the bytes:
// - items.ltx: the block was appended at the end, and later items only append after it, so the
//   block's exact bytes are found and cut.
// - the string table: the entry went in before the closing tag, and what followed that tag was
//   dropped; the entry is cut, and the dropped tail goes back when the closing tag ends the file.
// - a trade file: "CR LF + line" went in right after the list's header line; later items go in
//   between, so the same bytes are found as a whole line within the list and cut.
#include "gamedata/item_removal.h"

#include "gamedata/game_directory.h"
#include "image/icon_merge.h"
#include "platform/sha256.h"

#include <algorithm>

static const std::string CLOSING_TAG = "</string_table>";

static bool cut_items_block(std::string& text, const std::string& block)
{
    size_t at = text.find(block);
    if (at == std::string::npos) return false;
    text.erase(at, block.size());
    return true;
}

static bool cut_string_table_entry(std::string& text, const std::string& entry, const std::string& dropped)
{
    size_t at = text.find(entry);
    if (at == std::string::npos) return false;
    text.erase(at, entry.size());
    size_t last_tag = text.rfind(CLOSING_TAG);
    if (last_tag != std::string::npos && last_tag + CLOSING_TAG.size() == text.size()) text += dropped;
    return true;
}

// The list runs from its header to the next line that opens a section, or to the text's first zero
// byte. Every occurrence of the header is tried, as a comment may mention it.
size_t trader_line_position(const std::string& text, const std::string& list, const std::string& line)
{
    const size_t text_end = std::min(text.find('\0'), text.size());
    const std::string added = "\r\n" + line;
    for (size_t header = text.find(list); header < text_end; header = text.find(list, header + 1)) {
        size_t list_end = std::min(text.find("\n[", header + list.size()), text_end);
        for (size_t at = text.find(added, header); at != std::string::npos && at + added.size() <= list_end;
             at = text.find(added, at + 1)) {
            size_t after = at + added.size();
            if (after == text.size() || text[after] == '\r' || text[after] == '\n' || text[after] == '\0') return at;
        }
    }
    return std::string::npos;
}

static bool cut_trader_line(std::string& text, const std::string& list, const std::string& line)
{
    size_t at = trader_line_position(text, list, line);
    if (at == std::string::npos) return false;
    text.erase(at, line.size() + 2);
    return true;
}

static bool holds_bytes(const std::optional<std::string>& bytes, uint64_t size, const std::string& sha256)
{
    return bytes && bytes->size() == size && sha256_hex(*bytes) == sha256;
}

std::vector<std::string> files_read_by_removal(const ItemRecord& record, const std::string& record_path)
{
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    if (!record.items_ltx_block.empty()) add(ITEMS_LTX);
    if (!record.string_table_entry.empty()) add(record.string_table_file);
    for (const TraderLineRecord& trader : record.trader_lines) add(trader.relative_path);
    for (size_t i = 0; i < record.attachments.size(); ++i) {
        add(record.attachments[i].relative_path);
        if (record.attachments[i].replaced) add(previous_bytes_relative_path(record_path, i + 1));
    }
    return paths;
}

RemovalPlan plan_item_removal(const ItemRecord& record, const std::string& record_path, const FileContents& current,
                              const std::vector<IconCells>& other_icons)
{
    RemovalPlan plan;
    // New contents of the text files, in the order first touched.
    std::vector<RemovalChange>& changes = plan.changes;
    auto text_of = [&](const std::string& path) -> std::optional<std::string>* {
        for (RemovalChange& change : changes)
            if (change.relative_path == path) return &change.bytes;
        auto found = current.find(path);
        if (found == current.end() || !found->second) return nullptr;
        changes.push_back({path, found->second});
        return &changes.back().bytes;
    };
    auto refuse = [&plan](const std::string& path) {
        plan.changes.clear();
        plan.changed_file = path;
        return plan;
    };

    if (!record.items_ltx_block.empty()) {
        std::optional<std::string>* text = text_of(ITEMS_LTX);
        if (!text || !cut_items_block(**text, record.items_ltx_block)) return refuse(ITEMS_LTX);
    }
    if (!record.string_table_entry.empty()) {
        std::optional<std::string>* text = text_of(record.string_table_file);
        if (!text || !cut_string_table_entry(**text, record.string_table_entry, record.string_table_dropped))
            return refuse(record.string_table_file);
    }
    for (const TraderLineRecord& trader : record.trader_lines) {
        std::optional<std::string>* text = text_of(trader.relative_path);
        if (!text || !cut_trader_line(**text, trader.list, trader.line)) return refuse(trader.relative_path);
    }
    for (size_t i = 0; i < record.attachments.size(); ++i) {
        const AttachmentRecord& attachment = record.attachments[i];
        const std::string kept_path = previous_bytes_relative_path(record_path, i + 1);
        auto kept = current.find(kept_path);
        if (attachment.merged_cells) {
            auto found = current.find(attachment.relative_path);
            const std::optional<std::string> no_sheet;
            const std::optional<std::string>& sheet = found == current.end() ? no_sheet : found->second;
            if (kept == current.end() || !holds_bytes(kept->second, attachment.previous_size, attachment.previous_sha256))
                return refuse(kept_path);
            std::optional<std::string> restored =
                sheet ? unmerge_icon(*sheet, *kept->second, *attachment.merged_cells, other_icons) : std::nullopt;
            if (!restored) return refuse(attachment.relative_path);
            if (!attachment.archived_sha256.empty() && sha256_hex(*restored) == attachment.archived_sha256)
                restored.reset();  // the archive's sheet again: the loose one goes
            changes.push_back({attachment.relative_path, std::move(restored)});
            changes.push_back({kept_path, std::nullopt});
            continue;
        }
        auto written = current.find(attachment.relative_path);
        if (written == current.end() || !holds_bytes(written->second, attachment.size, attachment.sha256))
            return refuse(attachment.relative_path);
        if (!attachment.replaced) {
            changes.push_back({attachment.relative_path, std::nullopt});
            continue;
        }
        if (kept == current.end() || !holds_bytes(kept->second, attachment.previous_size, attachment.previous_sha256))
            return refuse(kept_path);
        changes.push_back({attachment.relative_path, kept->second});
        changes.push_back({kept_path, std::nullopt});
    }
    changes.push_back({record_path, std::nullopt});
    return plan;
}
