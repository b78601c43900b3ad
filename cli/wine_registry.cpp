/*
 * Parses the text of a Wine prefix's system.reg and user.reg into lists of value lines keyed by
 * the lowered key name, answers string-value and subkey lookups on them, and maps Windows drive
 * paths into the prefix. wine_prefix_registry reads both files and hands their texts to
 * wine_registry_access, which parses each once into a map shared by the two lookup lambdas it
 * returns. Each lookup first rewrites the key for the asked registry view with key_in_view, then
 * searches the parsed sections, so keys and value names match without regard to ASCII case.
 */
#include "wine_registry.h"

#include "model/text_lines.h"
#include "platform/ascii.h"

#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

// A section line's key, "Software\\GSC Game World\\STALKER-SHOC", with single backslashes, lowered.
std::string section_key(const std::string& line)
{
    // The key starts after '['; each doubled backslash becomes one, so "[Software\\\\GSC] 123"
    // gives "software\\gsc". A line with no ']' gives the empty key.
    const size_t end = line.find(']');
    if (end == std::string::npos) return std::string();
    std::string key;
    for (size_t i = 1; i < end; ++i) {
        if (line[i] == '\\' && i + 1 < end && line[i + 1] == '\\') ++i;
        key += ascii_lower(line[i]);
    }
    return key;
}

// The string of a value line "\"name\"=\"C:\\\\Games\"" (also of type str(2):), unescaped; nothing
// when the line holds another value or no string.
std::optional<std::string> string_value(const std::string& line, const std::string& name)
{
    // Both the expected start and the line's start are lowered, so "InstallPath" matches
    // "installpath".
    const std::string start = "\"" + ascii_lowered(name) + "\"=";
    if (ascii_lowered(line.substr(0, start.size())) != start) return std::nullopt;
    size_t i = start.size();
    if (line.compare(i, 7, "str(2):") == 0) i += 7;
    if (i >= line.size() || line[i] != '"') return std::nullopt;
    std::string value;
    // Reading stops at the first quote that is not escaped; a backslash takes the next character
    // as it is, and one that ends the line is kept as it is.
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            value += line[i];
            continue;
        }
        const char escaped = line[++i];
        if (escaped == 'x') {
            std::string digits;
            // At most four hex digits are read: "\xe9" adds the byte 0xE9, while "\x263a" gives
            // 0x263A, which is above 255 and becomes '?'.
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

// The key a view shows: a 32-bit program's HKLM\Software is Software\Wow6432Node.
std::string key_in_view(RegistryRoot root, const std::string& key, RegistryView view)
{
    // Only HKLM keys under Software get the 32-bit view's node: "Software\\GSC" becomes
    // "software\\wow6432node\\gsc". Every result is lowered so that it matches the section keys.
    const std::string software = "software\\";
    std::string lowered = ascii_lowered(key);
    if (root == RegistryRoot::local_machine && view == RegistryView::bits_32 && lowered.compare(0, software.size(), software) == 0)
        lowered.insert(software.size(), "wow6432node\\");
    return lowered;
}

}  // namespace

WineRegistryFile read_wine_registry_file(const std::string& text)
{
    WineRegistryFile file;
    // No section is open until the first '[' line, so the lines above it are dropped; a key that
    // appears twice adds its lines to the same list.
    std::vector<std::string>* body = nullptr;
    for (std::string& line : split_lines(text)) {
        if (!line.empty() && line[0] == '[')
            body = &file.sections[section_key(line)];
        else if (body != nullptr)
            body->push_back(std::move(line));
    }
    return file;
}

std::optional<std::string> wine_registry_value(const WineRegistryFile& file, const std::string& key,
                                               const std::string& name)
{
    // Section keys are stored lowered, so the asked key is lowered too before it is searched.
    const auto section = file.sections.find(ascii_lowered(key));
    if (section == file.sections.end()) return std::nullopt;
    std::optional<std::string> found;
    // Every line is tried and a later match replaces an earlier one, so when a value appears twice
    // the last one is given.
    for (const std::string& line : section->second)
        if (auto value = string_value(line, name)) found = value;
    return found;
}

std::vector<std::string> wine_registry_subkeys(const WineRegistryFile& file, const std::string& key)
{
    const std::string parent = ascii_lowered(key) + "\\";
    std::vector<std::string> names;
    // The map is sorted, so every key under parent follows lower_bound in one run, and the walk
    // stops at the first key without that start.
    for (auto section = file.sections.lower_bound(parent);
         section != file.sections.end() && section->first.compare(0, parent.size(), parent) == 0; ++section) {
        // The name is the part up to the next backslash, or the rest of the key when there is
        // none: parent "a\\" and key "a\\b\\c" give "b". Deeper keys share their first part and
        // sit next to each other, so comparing with the last name pushed keeps each name once.
        const std::string name = section->first.substr(parent.size(), section->first.find('\\', parent.size()) - parent.size());
        if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
}

std::string wine_unix_path(const std::string& prefix, const std::string& windows_path)
{
    // Only a letter followed by ':' counts as a drive path; "C:\\Games\\Stalker\\" gives
    // "<prefix>/dosdevices/c:/Games/Stalker", and "C:" alone gives ".../c:/".
    if (windows_path.size() < 2 || windows_path[1] != ':' || !std::isalpha(static_cast<unsigned char>(windows_path[0])))
        return std::string();
    std::string rest = windows_path.substr(2);
    for (char& c : rest)
        if (c == '\\') c = '/';
    while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
    const char drive = ascii_lower(windows_path[0]);
    return prefix + "/dosdevices/" + drive + ":" + (rest.empty() || rest[0] != '/' ? "/" : "") + rest;
}

RegistryAccess wine_registry_access(const std::string& system_reg, const std::string& user_reg,
                                    std::function<std::string(const std::string&)> local_path)
{
    // The two parsed files sit behind one shared pointer, so both lambdas use the same single
    // parse.
    auto files = std::make_shared<std::map<RegistryRoot, WineRegistryFile>>();
    (*files)[RegistryRoot::local_machine] = read_wine_registry_file(system_reg);
    (*files)[RegistryRoot::current_user] = read_wine_registry_file(user_reg);
    return {
        [files](RegistryRoot root, const std::string& key, const std::string& name, RegistryView view) {
            return wine_registry_value(files->at(root), key_in_view(root, key, view), name);
        },
        [files](RegistryRoot root, const std::string& key, RegistryView view) {
            return wine_registry_subkeys(files->at(root), key_in_view(root, key, view));
        },
        std::move(local_path),
    };
}

RegistryAccess wine_prefix_registry(const std::string& prefix)
{
    std::string system_reg, user_reg;
    // A file that cannot be read counts as empty: it holds no sections and every lookup in it
    // gives nothing.
    if (!read_file(prefix + "/system.reg", system_reg)) system_reg.clear();
    if (!read_file(prefix + "/user.reg", user_reg)) user_reg.clear();
    return wine_registry_access(system_reg, user_reg, [prefix](const std::string& windows_path) {
        const std::string path = wine_unix_path(prefix, windows_path);
        // A path that is no drive path stays empty; any other is looked up on disk with each
        // component matched without regard to case where needed.
        return path.empty() ? path : existing_path_ignoring_case(path);
    });
}
