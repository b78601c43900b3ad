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

std::optional<std::string> stand_in_blocked_path(GameFiles& view, bool all_files, std::optional<FileFailure>& failure)
{
    failure.reset();
    const std::string& game_directory = view.game_directory;
    if (!stand_in_refused(embeds_stand_in_stock_files(), game_file_exists(game_directory, FSGAME_LTX)))
        return std::nullopt;
    for (const StockFile& file : STOCK_FILES) {
        if (all_files && kept_original(game_directory, file.relative_path)) continue;
        GameFileSource source;
        failure = locate_game_file(view, file.relative_path, source, !all_files);
        if (failure) return std::nullopt;
        if (source.kind == GameFileSource::missing) return native_path(game_directory + file.relative_path);
    }
    return std::nullopt;
}
