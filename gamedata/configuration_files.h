// The six configuration files as one command sees them: each read once, its changes kept beside the
// bytes read, then planned for one commit (Cook and Install).
#pragma once

#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "gamedata/item_record.h"
#include "gamedata/stock_files.h"
#include "gamedata/text_splices.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ConfigurationFile : StockFile {
    std::string path;                  // full path, in the system's form
    std::optional<std::string> bytes;  // as read (or restored from stock); nothing until read
    std::vector<TextSplice> edits;     // the command's changes to bytes, in text order
    bool changed = false;              // bytes, edited, are to be written
};

// The six files under game_directory in stock-table order (barman, ecolog, freedom, dolg, items, the
// string table of language). The game directory must fit (GameDirectory::fits).
std::vector<ConfigurationFile> configuration_files(const GameDirectory& game_directory, const std::string& language);

ConfigurationFile& configuration_file(std::vector<ConfigurationFile>& files, const std::string& relative_path);
ConfigurationFile& string_table_file(std::vector<ConfigurationFile>& files);

// Reads the file once; a failure names it and says why.
std::optional<FileFailure> read_configuration_file(ConfigurationFile& file);

// The archives' bytes of configuration files by relative path, as a pass that ends before its
// commit (a game without \gamedata, looked at before it takes the lock) hands them to the next.
using ArchivedBytes = std::map<std::string, std::string>;

// Takes the bytes of every file that is not loose from the game's archives (the newest that holds it),
// so that a command writes it loose only when it changes it and the store keeps the archive's bytes as
// the game's own copy; a file read_before holds is taken from there instead of being read again. The
// files in neither place are left without bytes and listed in missing. A failure names an archive
// that could not be read where it might hold one of the files.
std::optional<FileFailure> read_archived_configuration_files(GameFiles& view, std::vector<ConfigurationFile>& files,
                                                             std::vector<ConfigurationFile*>& missing,
                                                             ArchivedBytes& read_before);

// What files took from the archives (read_archived_configuration_files, nothing changed yet), moved
// out of them for the next pass.
ArchivedBytes archived_bytes(std::vector<ConfigurationFile>& files);

// Adds the item to the files read before: its section appended to items.ltx, its entry to the string
// table, and, with traders, its line to every list of the four trade files; record gets what each of
// them put in. A string table without its closing tag is a failure ("its format is not recognised"):
// the item would have no name in the game. A trade file without one of the list headers only misses
// that line.
std::optional<FileFailure> add_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item, bool traders,
                                            ItemRecord& record);

// Puts the item where the item of old (a record of the same name) stands, as a second Cook of it:
// its section in place of old's block, its entry in place of old's entry (old's dropped tail stays
// the record's), and with traders old's lines where they are (a list's line depends on the id alone)
// and a line in each list old has none in; without, old's lines go. record gets what the files then
// hold of the item. A part of old not found as it was written, or in a string table not among files
// (the game's language changed since), is a failure: the file's format is not recognised.
std::optional<FileFailure> replace_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item,
                                                bool traders, const ItemRecord& old, ItemRecord& record);

// Plans every changed file, written piece by piece from its bytes and edits: files must outlive the
// commit.
void plan_changed_files(FilePlan& plan, const std::vector<ConfigurationFile>& files);
