#include "package/export.h"

#include "gamedata/game_directory.h"
#include "model/item_text_rules.h"
#include "model/model_paths.h"
#include "package/package_format.h"


namespace {

// A text the package carries and how a message names it, after the field's label on screen.
struct ExportedText {
    std::string subject;  // "The Food Name", ...
    const std::string* text;
};

const char* const MARKERS[] = {
    PROPERTIES_MARKER,
    MODEL_ATTACHMENT_MARKER,
    HUD_MODEL_ATTACHMENT_MARKER,
    ICON_SHEET_ATTACHMENT_MARKER,
};

std::optional<std::string> text_refusal(const ExportedText& field)
{
    // A property line equal to the end marker is caught here too.
    for (const char* marker : MARKERS)
        if (field.text->find(marker) != std::string::npos)
            return field.subject + " contains the text \"" + marker +
                   "\", which an item package keeps for its own use. Please remove it.";
    return std::nullopt;
}

std::string hex_byte(char c)
{
    const char* const digits = "0123456789ABCDEF";
    const unsigned char byte = static_cast<unsigned char>(c);
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace

std::optional<std::string> export_refusal(const FoodItem& item, const std::string& author,
                                          const std::string& website)
{
    const ExportedText author_text{"The Author", &author}, website_text{"The Website", &website};
    const ExportedText fields[] = {
        {"The Food Name", &item.name},
        {"The Food Weight", &item.weight},
        {"The Food Cost", &item.cost},
        {"The Food 3D Model", &item.model},
        {"The Food Description", &item.description},
        {"The InvGrid Width", &item.grid_width},
        {"The InvGrid Height", &item.grid_height},
        {"The Icon Location X", &item.icon_x},
        {"The Icon Location Y", &item.icon_y},
        author_text,
        website_text,
    };
    for (const ExportedText& field : fields)
        if (auto refusal = text_refusal(field)) return refusal;
    // The item's own fields meet the text rules below; the installer shows these two on one line, and
    // a package carries 0xF2 as 0x1B, which a text field must not hold itself.
    for (const ExportedText& field : {author_text, website_text})
        for (char c : *field.text)
            if (static_cast<unsigned char>(c) < 0x20)
                return field.subject + " contains a control character (byte " + hex_byte(c) +
                       "), which an item package cannot carry. Please remove it.";
    for (const std::string& line : item.properties)
        if (auto refusal = text_refusal({"A line of the Food Properties", &line})) return refusal;
    // Every installer holds the lines in PROPERTY_TEXT_LIMIT characters and drops each line past the
    // first that no longer fits: the item would arrive without them, and say nothing.
    size_t property_text = 0;
    for (const std::string& line : item.properties) property_text += line.size() + 1;
    if (property_text > PROPERTY_TEXT_LIMIT)
        return "The Food Properties hold " + std::to_string(property_text) +
               " characters in all, counting a line feed after each line; an installer takes at most " +
               std::to_string(PROPERTY_TEXT_LIMIT) + ". Please remove a line.";
    // The installer would refuse the package, so it would be useless to whoever receives it.
    return item_text_refusal(item, ItemSource::form);
}

std::string export_user_name(const std::string& user)
{
    std::string name;
    for (char c : user)
        if (static_cast<unsigned char>(c) >= 0x20) name += c;
    return cut_to(name, USER_NAME_LIMIT);
}

ExportPair export_pair_paths(const std::string& save_path)
{
    // The same separators as file_base_name, so the directory and the base name always meet.
    const size_t separator = save_path.find_last_of("\\/");
    const std::string directory = separator == std::string::npos ? "" : save_path.substr(0, separator + 1);
    const std::string base = file_base_name(save_path);
    return {directory + base + ".zpk", directory + base + ".exe"};
}

std::optional<std::string> hud_model_relative_path(const std::string& model)
{
    return hud_model_path(MESHES_DIRECTORY + model);
}
