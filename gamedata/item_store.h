// Reading the store of a game directory (item_record.h says what it keeps).
#pragma once

#include "gamedata/configuration_files.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_record.h"
#include "gamedata/item_removal.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"
#include "platform/sha256.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StoredRecord {
    std::string relative_path;  // the record's file under the game directory
    ItemRecord record;
};

// Every record of the game directory that can be read, in the order Remove Item lists them. A
// record that cannot be read or parsed is left out (and left alone).
std::vector<StoredRecord> read_item_records(const GameDirectory& game_directory);

// The newest record of the item called name (as typed); nothing when no record names it.
std::optional<StoredRecord> stored_record_named(const GameDirectory& game_directory, const std::string& name);

// Adds to plan the deletion of every item record of the game directory.
void plan_record_deletions(FilePlan& plan, const GameDirectory& game_directory);

// A new record for item, added now (local time) by how (HOW_COOKED or HOW_INSTALLED) into the game
// at game_directory, after every record it holds, with the block that appending the item's section
// adds to items.ltx. The other parts are added as they are planned.
ItemRecord new_item_record(const GameDirectory& game_directory, const FoodItem& item, const char* how);

// A file an item brings along (Install's attachments): where it goes, and the size and digest of
// what goes there, which the commit's write of it gives (digesting_source): the bytes are gone over
// once, when they are written.
// An icon merged into the player's sheet: its cells, and the sheet's units under them (the merge's
// kept bytes, alive until the commit ends), which the store keeps in place of the sheet the commit
// replaces; archived_sha256 when no loose sheet stood (the archive's sheet's).
struct MergedIconUnits {
    IconCells cells;
    const std::string* kept_units = nullptr;
    std::string archived_sha256;
};

struct AttachmentFile {
    std::string relative_path;
    std::shared_ptr<const FileDigest> written;  // set once the commit has written the file
    std::optional<MergedIconUnits> merged = {};
};

// A configuration file that the commit changes and whose original the store does not keep yet.
struct ConfigurationBefore {
    std::string relative_path;
    // Its bytes before the item went in when the file was not on disk (taken from the game's archives,
    // or restored from stock by Cook), held by the caller until the commit ends; nullptr when the
    // commit moves the file itself.
    const std::string* bytes_not_on_disk;
};

// Adds the store to the commit that adds record's item (whose changes plan already holds, the
// attachments' among them): the game's own copy of each configuration file changed for the first
// time and the bytes each attachment replaces, both moved into the store by the commit's renames (a
// file not on disk has the bytes the command read written instead, and a file on another volume
// than the store a copy read now), and the record. The record gives each attachment with the size
// and digest of the file it replaces, read now a piece at a time (a replaced model may be as large
// as the package; a file that is there but cannot be read fails the whole command: its bytes would
// be lost), and with what the commit wrote there: its text is made when the commit writes it, after
// every change planned before it. With record_in_place (the record file of an item this one
// replaces) the record is written over that file, whose kept bytes stay theirs. A path of the store
// that would be too long fails the command, plan unchanged.
std::optional<FileFailure> plan_item_store(FilePlan& plan, const GameDirectory& game_directory, ItemRecord record,
                                           const std::vector<AttachmentFile>& attachments,
                                           const std::vector<ConfigurationBefore>& changed_configuration,
                                           const std::string* record_in_place = nullptr);

// What the store needs to see of the configuration files before an item goes into them: which files
// it does not keep an original of yet, and whether each is on disk (else its bytes came from the
// game's archives or from stock, and are the original).
struct StoreBefore {
    std::vector<std::pair<std::string, bool>> unkept;  // relative path, on disk
};
StoreBefore store_before_item(const GameDirectory& game_directory, const std::vector<ConfigurationFile>& files);

// The files of before.unkept that the commit changes, for plan_item_store.
std::vector<ConfigurationBefore> changed_unkept_files(const std::vector<ConfigurationFile>& files,
                                                      const StoreBefore& before);

// The files a removal of stored looks at, as they are now (a missing one as nothing). A file that is
// there but cannot be read is a failure: it is not known to have changed.
std::optional<FileFailure> read_removal_inputs(const GameDirectory& game_directory, const StoredRecord& stored,
                                               FileContents& contents);
