#include "game_discovery.h"

#include "platform/os.h"

#include <cctype>
#include <cstdlib>
#include <iterator>

namespace {

const char* const GAME_KEYS[] = {
    "software\\\\gsc game world\\\\stalker-shoc",
    "software\\\\wow6432node\\\\gsc game world\\\\stalker-shoc",
};

std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The key of a section line "[Software\\GSC Game World\\STALKER-SHOC] 1700000000", lowered; the
// backslashes stay doubled as the file writes them.
std::string section_key(const std::string& line)
{
    const size_t end = line.find(']');
    return end == std::string::npos ? std::string() : lowered(line.substr(1, end - 1));
}

// The string of a value line "\"InstallPath\"=\"C:\\\\Games\"" (also of type str(2):), unescaped;
// nothing when the line holds some other value. Wine writes characters above 127 as \x escapes of
// their code; those up to 255 are taken as that byte.
std::optional<std::string> install_path_value(const std::string& line)
{
    const std::string name = "\"installpath\"=";
    if (lowered(line.substr(0, name.size())) != name) return std::nullopt;
    size_t i = name.size();
    if (line.compare(i, 7, "str(2):") == 0) i += 7;
    if (i >= line.size() || line[i] != '"') return std::nullopt;
    std::string value;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            value += line[i];
            continue;
        }
        const char escaped = line[++i];
        if (escaped == 'x') {
            std::string digits;
            while (digits.size() < 4 && i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1])))
                digits += line[++i];
            const unsigned long code = std::strtoul(digits.c_str(), nullptr, 16);
            value += code <= 255 ? static_cast<char>(code) : '?';
        } else {
            value += escaped;
        }
    }
    return value;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string wine_registry_install_path(const std::string& system_reg)
{
    std::string found[std::size(GAME_KEYS)];
    int section = -1;
    size_t start = 0;
    while (start < system_reg.size()) {
        size_t end = system_reg.find('\n', start);
        if (end == std::string::npos) end = system_reg.size();
        std::string line = system_reg.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            const std::string key = section_key(line);
            section = -1;
            for (size_t k = 0; k < std::size(GAME_KEYS); ++k)
                if (key == GAME_KEYS[k]) section = static_cast<int>(k);
        } else if (section >= 0) {
            if (auto value = install_path_value(line)) found[section] = *value;
        }
    }
    return !found[0].empty() ? found[0] : found[1];
}

std::string wine_unix_path(const std::string& prefix, const std::string& windows_path)
{
    if (windows_path.size() < 2 || windows_path[1] != ':' || !std::isalpha(static_cast<unsigned char>(windows_path[0])))
        return std::string();
    std::string rest = windows_path.substr(2);
    for (char& c : rest)
        if (c == '\\') c = '/';
    while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windows_path[0])));
    return prefix + "/dosdevices/" + drive + ":" + (rest.empty() || rest[0] != '/' ? "/" : "") + rest;
}

std::optional<std::string> find_game_directory(const std::optional<std::string>& option, std::string& message)
{
    if (option) return option;
    const std::string from_environment = environment("SIMMERLOK_GAME");
    if (!from_environment.empty()) return from_environment;
#ifdef _WIN32
    const std::string registry = registry_install_path();
    if (!registry.empty()) return registry;
    message = "No game directory: the game's registry value InstallPath (HKEY_LOCAL_MACHINE\\Software\\GSC Game "
              "World\\STALKER-SHOC) is not set. Give one with --game DIR or the environment variable SIMMERLOK_GAME.";
#else
    std::string prefix = environment("WINEPREFIX");
    if (prefix.empty()) prefix = environment("HOME") + "/.wine";
    std::string system_reg;
    const std::string windows_path =
        read_file(prefix + "/system.reg", system_reg) ? wine_registry_install_path(system_reg) : std::string();
    const std::string unix_path = wine_unix_path(prefix, windows_path);
    if (!unix_path.empty()) return unix_path;
    message = "No game directory: the Wine prefix " + prefix +
              " (WINEPREFIX, default ~/.wine) holds no InstallPath for the game. Give one with --game DIR "
              "or the environment variable SIMMERLOK_GAME, or point WINEPREFIX at the game's prefix "
              "(for Proton: .../steamapps/compatdata/<app id>/pfx).";
#endif
    return std::nullopt;
}
