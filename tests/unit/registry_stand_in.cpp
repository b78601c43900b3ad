// The registry of the native test build: a POSIX system has none, so the environment variable
// SIMMERLOK_REGISTRY stands in (one value a line, "<HKLM|HKCU>\t<64|32>\t<key>\t<name>\t<text>", key and
// name compared without regard to ASCII case as the registry does; set_registry_value in
// test_support.h writes it). Linked into the test programs only: the programs read no such variable.
#ifndef _WIN32
#include "platform/ascii.h"
#include "platform/os.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// One line of the registry's stand-in: root, view, key, name, text.
struct StandInValue {
    std::string_view fields[5];
};

// The stand-in's lines with all five fields, for one root and view.
std::vector<StandInValue> stand_in_values(RegistryRoot root, RegistryView view)
{
    std::vector<StandInValue> values;
    const char* text = std::getenv("SIMMERLOK_REGISTRY");
    if (text == nullptr) return values;
    const std::string_view root_name = root == RegistryRoot::local_machine ? "HKLM" : "HKCU";
    const std::string_view view_name = view == RegistryView::bits_64 ? "64" : "32";
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        StandInValue value;
        size_t field = 0;
        for (; field < 4; ++field) {
            const size_t tab = line.find('\t');
            if (tab == std::string_view::npos) break;
            value.fields[field] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        value.fields[4] = line;
        if (field == 4 && value.fields[0] == root_name && value.fields[1] == view_name) values.push_back(value);
    }
    return values;
}

std::optional<std::string> stand_in_value(RegistryRoot root, const std::string& key, const std::string& name,
                                          RegistryView view)
{
    for (const StandInValue& value : stand_in_values(root, view))
        if (same_ignoring_ascii_case(value.fields[2], key) && same_ignoring_ascii_case(value.fields[3], name))
            return std::string(value.fields[4]);
    return std::nullopt;
}

std::vector<std::string> stand_in_subkeys(RegistryRoot root, const std::string& key, RegistryView view)
{
    std::vector<std::string> names;
    for (const StandInValue& value : stand_in_values(root, view)) {
        const std::string_view full = value.fields[2];
        if (full.size() <= key.size() + 1 || full[key.size()] != '\\' ||
            !same_ignoring_ascii_case(full.substr(0, key.size()), key))
            continue;
        const std::string_view below = full.substr(key.size() + 1);
        const std::string name(below.substr(0, below.find('\\')));
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return same_ignoring_ascii_case(n, name); }))
            names.push_back(name);
    }
    return names;
}

const RegistryStandIn STAND_IN = {stand_in_value, stand_in_subkeys};

// Set up before main, so that a child process started with the variable reads it too.
const bool stand_in_installed = [] {
    set_registry_stand_in(&STAND_IN);
    return true;
}();

}  // namespace
#endif
