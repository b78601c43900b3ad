#include "gamedata/stock_files.h"

#include <optional>

// An empty or missing game directory is never touched: joined with "\gamedata..." an empty one would
// name the root of the current drive.
static bool game_directory_exists(const std::string& game_directory)
{
    return !game_directory.empty() && path_exists(native_path(game_directory));
}

// The full path of a file under an existing game directory; nothing when the directory is missing or
// the path too long.
static std::optional<std::string> existing_game_path(const std::string& game_directory,
                                                     const std::string& relative_path)
{
    if (!game_directory_exists(game_directory)) return std::nullopt;
    return game_path(game_directory, relative_path);
}

bool game_file_exists(const std::string& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = existing_game_path(game_directory, relative_path);
    return path && path_exists(*path);
}

bool write_embedded_file(int id, const std::string& full_path)
{
    std::string bytes;
    if (!read_embedded_file(id, bytes)) return false;
    make_writable(full_path);
    return replace_file(full_path, bytes);
}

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
