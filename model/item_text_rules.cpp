/*
 * Checks that an item's text can go into items.ltx and the string table, and words the refusals.
 * item_text_refusal tests the name with item_id_flaw, then the other fields with item_field_flaw,
 * and wraps the first flaw in a message whose ending depends on ItemSource. A byte counts as
 * control only below 0x20, read unsigned, so bytes above 127 pass.
 */
#include "model/item_text_rules.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

bool is_control(char c)
{
    return static_cast<unsigned char>(c) < 0x20;
}

bool holds_control(const std::string& text)
{
    for (char c : text)
        if (is_control(c)) return true;
    return false;
}

// A line whose first non-blank byte is "[" is a section header to the game.
bool reads_as_header(const std::string& line)
{
    size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == '[';
}

// The string table is XML 1.0, which has no way to write other control characters.
bool description_is_writable(const std::string& description)
{
    for (char c : description)
        if (is_control(c) && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

std::string closing(ItemSource source, const char* form_closing)
{
    // A package refusal always ends the same way; the form's ending is the caller's request to
    // correct.
    return source == ItemSource::package ? "Nothing was installed." : form_closing;
}

}  // namespace

std::optional<std::string> item_id_flaw(const std::string& name)
{
    for (char c : name) {
        // Line breaks are tested before the general control test, so the refusal names them as
        // such.
        if (c == '\r' || c == '\n') return "a line break";
        if (is_control(c)) return "a control character";
        // A zero byte never gets here: is_control took it, and strchr would match the string's own
        // terminator.
        if (std::strchr("[];=,:\"<>&", c)) return std::string("the character '") + c + "'";
    }
    return std::nullopt;
}

std::optional<std::string> item_field_flaw(const FoodItem& item)
{
    // The entries refer to the item's own strings, so nothing is copied; their order decides which
    // field a refusal names.
    const struct {
        const char* field;
        const std::string& text;
    } values[] = {
        {"weight", item.weight},           {"cost", item.cost},
        {"model path", item.model},        {"grid width", item.grid_width},
        {"grid height", item.grid_height}, {"icon column", item.icon_x},
        {"icon row", item.icon_y},
    };
    for (const auto& value : values)
        if (holds_control(value.text)) return value.field;
    for (const std::string& line : item.properties)
        if (holds_control(line) || reads_as_header(line)) return "property line";
    if (!description_is_writable(item.description)) return "description";
    return std::nullopt;
}

std::optional<std::string> item_text_refusal(const FoodItem& item, ItemSource source)
{
    if (std::optional<std::string> what = item_id_flaw(item.name))
        return "The item name cannot be used: the game's configuration files cannot hold " + *what + " in it. " +
               closing(source, "Please change the name.");
    if (std::optional<std::string> field = item_field_flaw(item))
        return std::string(source == ItemSource::package ? "The package" : "The form") +
               " holds text that would break the game's configuration files (" + *field + "). " +
               closing(source, "Please correct it.");
    return std::nullopt;
}

std::string invalid_model_path_refusal(const std::string& model, ItemSource source)
{
    if (source == ItemSource::package)
        return "The package's model path is not a valid file name on Windows: '" + model + "'. Nothing was installed.";
    return "The 3D Model path is not a valid file name on Windows: '" + model +
           "'. Please correct the 3D Model path or turn off Export 3D Model.";
}
