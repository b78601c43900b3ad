#include "gamedata/configuration_files.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "gamedata/stock_files.h"
#include "gamedata/string_table.h"
#include "gamedata/traders.h"

std::vector<ConfigurationFile> configuration_files(const std::string& game_directory)
{
    std::vector<ConfigurationFile> files;
    for (const StockFile& stock : STOCK_FILES)
        files.push_back({stock.relative_path, native_path(game_directory + stock.relative_path), std::nullopt, false});
    return files;
}

ConfigurationFile& configuration_file(std::vector<ConfigurationFile>& files, const char* relative_path)
{
    for (ConfigurationFile& file : files)
        if (std::string(file.relative_path) == relative_path) return file;
    return files.front();  // every caller names one of the six
}

std::optional<FileFailure> read_configuration_file(ConfigurationFile& file)
{
    if (file.bytes) return std::nullopt;
    std::string bytes;
    FileError error;
    if (!read_file(file.path, bytes, error)) return FileFailure{file.path, file_fault_reason(error)};
    file.bytes = std::move(bytes);
    return std::nullopt;
}

std::optional<FileFailure> add_item_entries(std::vector<ConfigurationFile>& files, const FoodItem& item, bool traders)
{
    ConfigurationFile& table = configuration_file(files, STRING_TABLE_XML);
    if (!append_string_table_entry(*table.bytes, item.name, item.description))
        return FileFailure{table.path, "its format is not recognised"};
    table.changed = true;

    ConfigurationFile& items = configuration_file(files, ITEMS_LTX);
    const std::string section = item_section_text(item);
    items.bytes->reserve(items.bytes->size() + section.size());
    *items.bytes += section;
    items.changed = true;

    if (!traders) return std::nullopt;
    for (const char* relative_path : TRADE_FILE_PATHS) {
        ConfigurationFile& trade = configuration_file(files, relative_path);
        const size_t size_before = trade.bytes->size();
        trade.bytes = trade_file_with_item(std::move(*trade.bytes), relative_path, item.name);
        if (trade.bytes->size() != size_before) trade.changed = true;  // else none of its lists is in it
    }
    return std::nullopt;
}

void plan_changed_files(FilePlan& plan, std::vector<ConfigurationFile>& files)
{
    for (ConfigurationFile& file : files)
        if (file.changed) plan_write(plan, file.path, std::move(*file.bytes));
}
