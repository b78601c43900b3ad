#include "gamedata/game_directory.h"

std::string game_file_path(const std::string& game_directory, const std::string& relative_path)
{
    return path_under(game_directory, relative_path);
}

std::optional<std::string> game_path(const std::string& game_directory, const std::string& relative_path)
{
    if (game_directory.size() + relative_path.size() > MAX_GAME_PATH) return std::nullopt;
    return game_file_path(game_directory, relative_path);
}

bool game_directory_exists(const std::string& game_directory)
{
    return !game_directory.empty() && directory_exists(native_path(game_directory));
}

std::optional<std::string> existing_game_path(const std::string& game_directory, const std::string& relative_path)
{
    if (!game_directory_exists(game_directory)) return std::nullopt;
    return game_path(game_directory, relative_path);
}

bool game_file_exists(const std::string& game_directory, const std::string& relative_path)
{
    std::optional<std::string> path = existing_game_path(game_directory, relative_path);
    return path && path_exists(*path);
}

std::string text_directory(const std::string& language)
{
    return "\\gamedata\\config\\text\\" + language;
}

std::string string_table_path(const std::string& language)
{
    return text_directory(language) + "\\string_table_enc_equipment.xml";
}

std::vector<std::string> game_directories(const std::string& language)
{
    return {"\\gamedata", "\\gamedata\\config", "\\gamedata\\config\\misc", "\\gamedata\\config\\text",
            text_directory(language)};
}

bool game_directory_fits(const std::string& game_directory, const std::string& language)
{
    return game_directory.size() + string_table_path(language).size() <= MAX_GAME_PATH;  // the longest of them
}
