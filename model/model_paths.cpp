/*
 * Checks and derives model paths under \gamedata\meshes. model_path_is_valid and
 * model_path_is_safe walk the path one component at a time, splitting at backslash or slash. The
 * first asks whether Windows would create the file under that name; the second asks whether the
 * path could climb out of the meshes folder. The rest build paths: the HUD model, a visual's model
 * file, and the path the model check looks up.
 */
#include "model/model_paths.h"

#include "model/food_item.h"
#include "platform/ascii.h"

#include <cstring>
#include <string_view>

namespace {

bool equals_ignoring_case(std::string_view text, std::string_view lower)
{
    // lower must already be lowercase; only text is folded.
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    return true;
}

// Windows opens a device for these names whatever follows the first dot, and ignores blanks before it.
bool is_device_name(std::string_view component)
{
    // A component without a dot is its own base: "COM1.txt" has base "COM1", which matches com
    // plus a digit.
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (equals_ignoring_case(base, device)) return true;
    return base.size() == 4 && (equals_ignoring_case(base.substr(0, 3), "com") ||
                                equals_ignoring_case(base.substr(0, 3), "lpt")) &&
           base[3] >= '0' && base[3] <= '9';
}

bool component_is_valid(std::string_view component)
{
    if (!component.empty() && (component.back() == '.' || component.back() == ' ')) return false;
    for (char c : component)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"|?*", c)) return false;
    return !is_device_name(component);
}

// "..", "...", ".. " and the like: Windows may read any of them as the parent directory.
bool is_dot_component(std::string_view component)
{
    size_t dots = 0;
    for (char c : component) {
        if (c == '.')
            ++dots;
        else if (c != ' ')
            return false;
    }
    // A single "." is allowed, and an empty component has no dots.
    return dots >= 2;
}

}  // namespace

bool model_path_is_valid(const std::string& model)
{
    std::string_view rest = model;
    for (;;) {
        size_t separator = rest.find_first_of("\\/");
        std::string_view component = rest.substr(0, separator);
        if (!component_is_valid(component)) return false;
        // Only the last component, the file name, must be non-empty; "bred\" ends in an empty one
        // and fails.
        if (separator == std::string_view::npos) return !component.empty();
        rest.remove_prefix(separator + 1);
    }
}

std::optional<std::string> hud_model_path(const std::string& model_path)
{
    // The first ".ogf" anywhere is taken: "weapons\bred\bred.ogf" gives
    // "weapons\bred\bred_hud.ogf".
    size_t extension = model_path.find(".ogf");
    if (extension == std::string::npos) return std::nullopt;
    return model_path.substr(0, extension) + "_hud.ogf";
}

bool model_path_is_safe(const std::string& model)
{
    if (!model.empty() && (model[0] == '\\' || model[0] == '/')) return false;
    if (model.find(':') != std::string::npos) return false;
    std::string_view rest = model;
    for (;;) {
        size_t separator = rest.find_first_of("\\/");
        if (is_dot_component(rest.substr(0, separator))) return false;
        if (separator == std::string_view::npos) return true;
        rest.remove_prefix(separator + 1);
    }
}

// The model file a visual names: under meshes\, ".ogf" added when missing.
std::string visual_model_file(std::string visual)
{
    for (char& c : visual)
        if (c == '/') c = '\\';
    const std::string lower = ascii_lowered(visual);
    // The test ignores case, so "bread.OGF" keeps its extension while "weapons/bred/bred" becomes
    // "\gamedata\meshes\weapons\bred\bred.ogf".
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".ogf") != 0) visual += ".ogf";
    return std::string(MESHES_DIRECTORY) + visual;
}

std::string auto_debug_model_path(const std::string& model_text)
{
    return MESHES_DIRECTORY + cut_to(model_text, MODEL_LIMIT);
}
