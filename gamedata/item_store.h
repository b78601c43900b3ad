// Reading the store of a game directory (item_record.h says what it keeps).
#pragma once

#include "gamedata/item_record.h"
#include "gamedata/item_removal.h"

#include <string>
#include <vector>

struct StoredRecord {
    std::string relative_path;  // the record's file under the game directory
    ItemRecord record;
};

// Every record of the game directory that can be read, in the order Remove Item lists them. A
// record that cannot be read or parsed is left out (and left alone).
std::vector<StoredRecord> read_item_records(const std::string& game_directory);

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
