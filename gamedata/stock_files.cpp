#include "gamedata/stock_files.h"

#include "gamedata/embedded_files.h"

#include <optional>

void write_stock_file(const std::string& game_directory, int id, const std::string& relative_path)
{
    std::optional<std::string> path = existing_game_path(game_directory, relative_path);
    if (path) write_embedded_file(id, *path);
}

void ensure_stock_files(const std::string& game_directory)
{
    if (!game_directory_exists(game_directory)) return;
    ensure_game_directories(game_directory);
    for (const StockFile& file : STOCK_FILES)
        if (!game_file_exists(game_directory, file.relative_path))
            write_stock_file(game_directory, file.id, file.relative_path);
}

void reset_stock_files(const std::string& game_directory)
{
    if (!game_directory_exists(game_directory)) return;
    ensure_game_directories(game_directory);
    for (const StockFile& file : STOCK_FILES) write_stock_file(game_directory, file.id, file.relative_path);
}

void delete_game_file(const std::string& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = existing_game_path(game_directory, relative_path);
    if (!path) return;
    make_writable(*path);
    delete_file(*path);
}

void delete_stock_files(const std::string& game_directory)
{
    for (const StockFile& file : STOCK_FILES) delete_game_file(game_directory, file.relative_path);
}
