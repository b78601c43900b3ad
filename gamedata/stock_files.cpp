#include "gamedata/stock_files.h"

#include "gamedata/item_record.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/transaction.h"

#include <optional>

std::optional<std::string> kept_original(const std::string& game_directory, const char* relative_path)
{
    std::optional<std::string> path = game_path(game_directory, original_relative_path(relative_path));
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> stand_in_blocked_path(const std::string& game_directory, bool all_files)
{
    if (!stand_in_refused(embeds_stand_in_stock_files(), game_file_exists(game_directory, FSGAME_LTX)))
        return std::nullopt;
    for (const StockFile& file : STOCK_FILES) {
        bool from_stand_in = all_files ? !kept_original(game_directory, file.relative_path)
                                       : !game_file_exists(game_directory, file.relative_path);
        if (from_stand_in) return native_path(game_directory + file.relative_path);
    }
    return std::nullopt;
}
