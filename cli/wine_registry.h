// A Wine prefix's registry, read from its files: system.reg holds HKEY_LOCAL_MACHINE, user.reg
// HKEY_CURRENT_USER. Sections name a key with doubled backslashes and the time it was written:
//
//   [Software\\Wow6432Node\\GSC Game World\\STALKER-SHOC] 1700000000
//   #time=1da2b3c4d5e6f70
//   "InstallPath"="C:\\Games\\S.T.A.L.K.E.R"
//
// A 32-bit program's view of HKLM\Software is the key under Software\Wow6432Node.
#pragma once

#include "gamedata/game_discovery.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One registry file: each key, lowered, with its value lines.
struct WineRegistryFile {
    std::map<std::string, std::vector<std::string>> sections;
};

WineRegistryFile read_wine_registry_file(const std::string& text);

// The string value name of key (ASCII case ignored), unescaped; nothing when the key or the value is
// missing or the value is no string. Wine writes characters above 127 as \x escapes of their code;
// those up to 255 are taken as that byte.
std::optional<std::string> wine_registry_value(const WineRegistryFile& file, const std::string& key,
                                               const std::string& name);

// The names of the keys directly under key, lowered, in the file's order.
std::vector<std::string> wine_registry_subkeys(const WineRegistryFile& file, const std::string& key);

// A Windows drive path of the prefix as a path of this system: C:\Games\Stalker becomes
// <prefix>/dosdevices/c:/Games/Stalker, which the drive's link resolves. Empty for anything else.
std::string wine_unix_path(const std::string& prefix, const std::string& windows_path);

// The registry of the two files' texts, its paths as local_path maps them.
RegistryAccess wine_registry_access(const std::string& system_reg, const std::string& user_reg,
                                    std::function<std::string(const std::string&)> local_path);

// The prefix's registry (its two files read once, a missing one counting as empty) with its paths
// mapped into the prefix, each component matched without regard to case where the exact one is missing.
RegistryAccess wine_prefix_registry(const std::string& prefix);
