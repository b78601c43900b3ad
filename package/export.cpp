#include "package/export.h"

#include "gamedata/game_directory.h"
#include "model/item_text_rules.h"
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
    if (field.text->find(PACKAGE_SEPARATOR) != std::string::npos)
        return field.subject + " contains the character '" + PACKAGE_SEPARATOR +
               "' (byte 0xF2), which an item package cannot carry. Please remove it.";
    // A property line equal to the end marker is caught here too.
    for (const char* marker : MARKERS)
        if (field.text->find(marker) != std::string::npos)
            return field.subject + " contains the text \"" + marker +
                   "\", which an item package keeps for its own use. Please remove it.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> export_refusal(const FoodItem& item, const std::string& author,
                                          const std::string& website)
{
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
        {"The Author", &author},
        {"The Website", &website},
    };
    for (const ExportedText& field : fields)
        if (auto refusal = text_refusal(field)) return refusal;
    for (const std::string& line : item.properties)
        if (auto refusal = text_refusal({"A line of the Food Properties", &line})) return refusal;
    // The installer would refuse the package, so it would be useless to whoever receives it.
    return item_text_refusal(item, ItemSource::form);
}

std::string export_user_name(const std::string& user)
{
    return cut_to(package_user_name(user), USER_NAME_LIMIT);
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
