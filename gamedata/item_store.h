// Reading the store of a game directory (item_record.h says what it keeps).
#pragma once

#include "gamedata/configuration_files.h"
#include "gamedata/item_record.h"
#include "gamedata/item_removal.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"
#include "platform/sha256.h"

#include <optional>
#include <string_view>

#include <string>
#include <vector>

struct StoredRecord {
    std::string relative_path;  // the record's file under the game directory
    ItemRecord record;
};

// Every record of the game directory that can be read, in the order Remove Item lists them. A
// record that cannot be read or parsed is left out (and left alone).
std::vector<StoredRecord> read_item_records(const std::string& game_directory);

// A new record for item, added now (local time) by how (HOW_COOKED or HOW_INSTALLED), with the block
// that appending the item's section adds to items.ltx. The other parts are added as they are planned.
ItemRecord new_item_record(const FoodItem& item, const char* how);

// Records the string table entry from the table before and after the entry went in; false, record
// unchanged, when after is not before with one entry inserted before the closing tag.
bool record_string_table_entry(ItemRecord& record, const std::string& before, const std::string& after);

// Records each line of the item's trader rows that stands in its list of the trade file at
// relative_path after the item went in.
void record_trader_lines(ItemRecord& record, const std::string& relative_path, const std::string& after);

// Records an attachment written to relative_path, and the file it replaces (nothing: a new file).
void record_attachment(ItemRecord& record, const std::string& relative_path, const FileDigest& written,
                       const std::optional<FileDigest>& replaced);

// Records the attachments that plan writes from its change number first on, with their size and
// digest and those of the file each of them replaces, read now; both are hashed a piece at a time
// (an attachment as it is unscrambled, and a replaced model may be as large as the package). A file
// that is there but cannot be read fails the whole command: its bytes would be lost.
std::optional<FileFailure> record_planned_attachments(ItemRecord& record, const FilePlan& plan, size_t first,
                                                      const std::string& game_directory);

// A configuration file that the commit changes and whose original the store does not keep yet.
struct ConfigurationBefore {
    const char* relative_path;
    // Its bytes before the item went in when the file was not on disk (Cook restored it from stock),
    // kept alive by the caller until the commit ends; nullptr when the commit moves the file itself.
    const std::string* stock_bytes;
};

// Adds the store to the commit that adds record's item (whose changes plan already holds): the
// game's own copy of each configuration file changed for the first time and the bytes each of
// record's attachments replaced, both moved into the store by the commit's renames (a file Cook
// restored from stock has its stock copy written instead, and a file on another volume than the
// store a copy read now), and the record. A path of the store that
// would be too long fails the command, plan unchanged.
std::optional<FileFailure> plan_item_store(FilePlan& plan, const std::string& game_directory, const ItemRecord& record,
                                           const std::vector<ConfigurationBefore>& changed_configuration);

// What the store needs to see of the configuration files before an item goes into them: which files
// it does not keep an original of yet (with a copy only of those that are not on disk, restored from
// stock), and the string table.
struct StoreBefore {
    std::vector<std::pair<const char*, std::optional<std::string>>> unkept;  // relative path, stock bytes
    std::string string_table;
    size_t items_ltx_size = 0;  // the item's block is what items.ltx holds beyond this
};
StoreBefore store_before_item(const std::string& game_directory, const std::vector<ConfigurationFile>& files);

// The record of what add_item_entries put into files: call it before plan_changed_files moves their
// bytes away.
ItemRecord record_of_item_entries(const FoodItem& item, const char* how, const std::vector<ConfigurationFile>& files,
                                  const StoreBefore& before);

// The files of before.unkept that the commit changes, for plan_item_store.
std::vector<ConfigurationBefore> changed_unkept_files(const std::vector<ConfigurationFile>& files,
                                                      const StoreBefore& before);

// What Remove Item shows after it: removed, or why not (title "Error").
struct RemovalOutcome {
    bool removed = false;
    std::string message;
};

// Takes the item of stored out of the game directory in one commit (see item_removal.h), after
// rolling back any commit a killed process left. Nothing is changed unless it is all done.
RemovalOutcome remove_stored_item(const std::string& game_directory, const StoredRecord& stored);

// The files a removal of stored looks at, as they are now; a file that cannot be read counts as missing.
FileContents read_removal_inputs(const std::string& game_directory, const StoredRecord& stored);
