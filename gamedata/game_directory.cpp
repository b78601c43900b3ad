#include "gamedata/game_directory.h"

#include "platform/ascii.h"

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

std::optional<std::string> game_directory_refusal(const std::string& game_directory)
{
    if (!game_directory_exists(game_directory)) return std::string(INSTALL_DIRECTORY_MISSING);
    std::string folder = game_directory;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    const std::string last = folder.substr(folder.find_last_of("\\/") + 1);  // the whole when none (npos + 1)
    if (same_ignoring_ascii_case(last, "gamedata") && !directory_exists(game_file_path(game_directory, "\\gamedata")))
        return "'" + game_directory + "' is the game's gamedata folder: give the game folder that holds it. Nothing was changed.";
    return std::nullopt;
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
