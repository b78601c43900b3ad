/*
 * Resolves game files under the folder a player gave and decides whether that folder can be taken
 * as the game. Each lookup builds on the one before it: file joins through path_under,
 * file_within_limit adds the MAX_GAME_PATH check, file_in_existing_directory adds the existence
 * check, and holds adds a test of what is at the path. refusal and fits are the checks a command
 * makes on the folder itself.
 */
#include "gamedata/game_directory.h"

#include "platform/ascii.h"

std::string GameDirectory::file(const std::string& relative_path) const
{
    return path_under(path_, relative_path);
}

std::optional<std::string> GameDirectory::file_within_limit(const std::string& relative_path) const
{
    // The two lengths are summed as given, before path_under resolves anything, so an over-long
    // path never reaches the file system.
    if (path_.size() + relative_path.size() > MAX_GAME_PATH) return std::nullopt;
    return file(relative_path);
}

bool GameDirectory::exists() const
{
    return !path_.empty() && directory_exists(native_path(path_));
}

std::optional<std::string> GameDirectory::refusal() const
{
    if (!exists()) return std::string(INSTALL_DIRECTORY_MISSING);
    // Trailing separators are stripped first, so "C:\Game\gamedata\" still yields "gamedata" as
    // its last component.
    std::string folder = path_;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    const std::string last = folder.substr(folder.find_last_of("\\/") + 1);  // the whole when none (npos + 1)
    // A folder named gamedata that itself holds a gamedata folder is still accepted.
    if (same_ignoring_ascii_case(last, "gamedata") && !directory_exists(file("\\gamedata")))
        return "'" + path_ + "' is the game's gamedata folder: give the game folder that holds it. Nothing was changed.";
    return std::nullopt;
}

std::optional<std::string> GameDirectory::file_in_existing_directory(const std::string& relative_path) const
{
    if (!exists()) return std::nullopt;
    return file_within_limit(relative_path);
}

bool GameDirectory::holds(const std::string& relative_path) const
{
    std::optional<std::string> path = file_in_existing_directory(relative_path);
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
    // Parents come first and the language folder comes last; for "rus" that is
    // "\gamedata\config\text\rus".
    return {"\\gamedata", "\\gamedata\\config", "\\gamedata\\config\\misc", "\\gamedata\\config\\text",
            text_directory(language)};
}

bool GameDirectory::fits(const std::string& language) const
{
    // For "eng" that path is 56 characters, so the folder's own path may take at most
    // MAX_GAME_PATH minus 56.
    return path_.size() + string_table_path(language).size() <= MAX_GAME_PATH;  // the longest of them
}
