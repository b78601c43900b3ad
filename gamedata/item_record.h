// The store a game directory keeps under \gamedata\simmerlok\ so that nothing a player had is lost:
// the game's own configuration files as they were before the first change, and one record per item
// that Cook or Install added, saying exactly what it added. Remove Item takes that out again
// (item_removal.h). The record is plain ltx-like text, described in docs/item_records.md.
#pragma once

#include "image/icon_cells.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* STORE_DIRECTORY = "\\gamedata\\simmerlok";
constexpr const char* ORIGINALS_DIRECTORY = "\\gamedata\\simmerlok\\originals";
constexpr const char* RECORDS_DIRECTORY = "\\gamedata\\simmerlok\\items";

constexpr const char* HOW_COOKED = "cooked";
constexpr const char* HOW_INSTALLED = "installed";

struct TraderLineRecord {
    std::string relative_path;  // trade file
    std::string list;           // list section header, brackets included
    std::string line;           // "<item id> = <numbers>", inserted with a CR LF before it
};

struct AttachmentRecord {
    std::string relative_path;         // where the attachment was written
    uint64_t size = 0;                 // what was written
    std::string sha256;
    bool replaced = false;             // a file was there before and is kept in the store
    uint64_t previous_size = 0;        // that file, when replaced
    std::string previous_sha256;
    // An icon merged into the player's sheet: its cells, and the store keeps the sheet's units under
    // them (as they were, then as written) in place of the whole sheet, previous_size and
    // previous_sha256 being theirs. archived_sha256: no loose sheet stood, the game read this one.
    std::optional<IconCells> merged_cells;
    std::string archived_sha256;
};

struct ItemRecord {
    std::string name;              // as typed
    std::string id;                // item id
    std::string when;              // local time of the commit, "yyyy-mm-dd hh:mm:ss"
    // Counts the records made in this game: a later one has a larger number, also within one second
    // (0 in records made before it was written).
    uint64_t order = 0;
    std::string how;               // HOW_COOKED or HOW_INSTALLED
    std::string items_ltx_block;   // appended to items.ltx
    std::string string_table_file;     // the string table of the game's language at the time
    std::string string_table_entry;    // inserted before the string table's closing tag
    std::string string_table_dropped;  // what followed that closing tag before and was dropped
    std::vector<TraderLineRecord> trader_lines;
    std::vector<AttachmentRecord> attachments;
};

// The record as the text stored in its file (CR LF line ends).
std::string item_record_text(const ItemRecord& record);

// The record read back from that text (CR LF or LF line ends); nothing when a required key is missing
// or a value is malformed, so a damaged record is never acted on.
std::optional<ItemRecord> parse_item_record(const std::string& text);

// Where the record of an item id is kept: "\gamedata\simmerlok\items\<stem>.ltx". The stem is the id
// made safe as a Windows file name (bytes outside a-z, 0-9 and "_" become "-", at most 32 of them)
// followed by "-" and the first 12 hex digits of the id's SHA-256, so that ids differing only in
// case of non-ASCII letters or in unsafe bytes never share a file.
std::string record_relative_path(const std::string& id);

// Where the bytes a record's attachment number index (from 1) replaced are kept: the record's path
// with ".ltx" replaced by ".previous<index>".
std::string previous_bytes_relative_path(const std::string& record_path, size_t index);

// Where the game's own copy of a configuration file is kept: ORIGINALS_DIRECTORY + its file name.
std::string original_relative_path(const std::string& configuration_path);

// The line Remove Item lists the record under: "<name> (<how> <yyyy-mm-dd hh:mm>)".
std::string record_list_line(const ItemRecord& record);

// The order Remove Item lists records in: newest first, records of the same second by the order
// they were made in, then by name.
bool listed_before(const ItemRecord& a, const ItemRecord& b);
