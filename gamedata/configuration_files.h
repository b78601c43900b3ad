// The six configuration files as one command sees them: each read once, changed in memory, then
// planned for one commit (Cook and Install).
#pragma once

#include "gamedata/item_record.h"
#include "gamedata/transaction.h"
#include "model/food_item.h"

#include <optional>
#include <string>
#include <vector>

struct ConfigurationFile {
    const char* relative_path;
    std::string path;                  // full path, in the system's form
    std::optional<std::string> bytes;  // what the command works on; nothing until read
    bool changed = false;              // bytes are to be written
};

// The six files under game_directory in stock-table order (barman, ecolog, freedom, dolg, items,
// string table). The game directory must fit (game_directory_fits).
std::vector<ConfigurationFile> configuration_files(const std::string& game_directory);

ConfigurationFile& configuration_file(std::vector<ConfigurationFile>& files, const char* relative_path);

// Reads the file once; a failure names it and says why.
std::optional<FileFailure> read_configuration_file(ConfigurationFile& file);

// Adds the item to the files read before: its section appended to items.ltx, its entry to the string
// table, and, with traders, its line to every list of the four trade files; record gets what each of
// them put in. A string table without its closing tag is a failure ("its format is not recognised"):
// the item would have no name in the game. A trade file without one of the list headers only misses
// that line.
std::optional<FileFailure> add_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item, bool traders,
                                            ItemRecord& record);

// Moves the bytes of every changed file into the plan.
void plan_changed_files(FilePlan& plan, std::vector<ConfigurationFile>& files);
