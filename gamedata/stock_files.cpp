#include "gamedata/stock_files.h"

#include "gamedata/game_language.h"
#include "gamedata/item_record.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/transaction.h"
#include "platform/ascii.h"

#include <optional>

std::vector<StockFile> stock_files(const std::string& language)
{
    return {
        {EMBEDDED_TRADE_BARMAN_LTX, TRADE_BARMAN_LTX, true},
        {EMBEDDED_TRADE_ECOLOG_LTX, TRADE_ECOLOG_LTX, true},
        {EMBEDDED_TRADE_FREEDOM_LTX, TRADE_FREEDOM_LTX, true},
        {EMBEDDED_TRADE_DOLG_LTX, TRADE_DOLG_LTX, true},
        {EMBEDDED_ITEMS_LTX, ITEMS_LTX, true},
        // "ENG" names the same folder on the game's file system.
        {EMBEDDED_STRING_TABLE_XML, string_table_path(language), same_ignoring_ascii_case(language, DEFAULT_LANGUAGE)},
    };
}

bool read_stock_copy(const StockFile& file, std::string& bytes)
{
    return file.has_stock_copy && read_embedded_file(file.id, bytes);
}

std::optional<std::string> kept_original(const GameDirectory& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = game_directory.file_within_limit(original_relative_path(relative_path));
    std::string bytes;
    if (!path || !read_file(*path, bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> stand_in_blocked_path(GameFiles& view, const std::string& language, bool all_files,
                                                std::optional<FileFailure>& failure)
{
    failure.reset();
    const GameDirectory& game_directory = view.game_directory;
    if (!stand_in_refused(embeds_stand_in_stock_files(), game_directory.holds(FSGAME_LTX)))
        return std::nullopt;
    for (const StockFile& file : stock_files(language)) {
        if (!file.has_stock_copy) continue;
        if (all_files && kept_original(game_directory, file.relative_path)) continue;
        GameFileSource source;
        failure = locate_game_file(view, file.relative_path, source, !all_files);
        // An unreadable archive might hold the file, so nothing is reported as blocked and the
        // failure is returned instead.
        if (failure) return std::nullopt;
        if (source.kind == GameFileSource::missing) return game_directory.file(file.relative_path);
    }
    return std::nullopt;
}
