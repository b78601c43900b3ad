// Remove Item: one item that Cook or Install added, taken out of the game again.
#pragma once

#include "commands/command_outcome.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_store.h"

#include <string>

// What taking the item of stored out would change (removal), from the files as they are now, read
// under the game's lock; else why it cannot be done exactly: a file that cannot be read (not_done
// begins that failure's message) or a part changed since it went in, which is refused as "cannot be
// removed automatically".
std::optional<CommandOutcome> plan_stored_item_removal(const GameDirectory& game_directory, const StoredRecord& stored,
                                                      const std::string& not_done, RemovalPlan& removal);

// Takes the item of stored out of the game directory in one commit (see item_removal.h), under the
// game's lock, after rolling back any commit a killed process left. stored may have been read before
// (the editor's list): its record is read again under the lock, and the removal refused when it is
// gone. Nothing is changed unless it is all done.
CommandOutcome remove_stored_item(const GameDirectory& game_directory, const StoredRecord& stored);

// The same for the newest record of the item called name, looked for under the lock; refused when no
// record has that name.
CommandOutcome remove_item_named(const GameDirectory& game_directory, const std::string& name);

// The refusal for a name that no record of the game holds.
std::string no_item_named(const std::string& name);
