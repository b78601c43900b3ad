#include "package/export.h"

#include "gamedata/game_directory.h"
#include "gamedata/stock_files.h"
#include "model/item_text_rules.h"
#include "package/package_format.h"

#include <new>

namespace {

const char* const MODEL_MISSING = "3D Model File could not be located, turn off Export 3D Model.";
const char* const HUD_MODEL_MISSING = "3D Model HUD File could not be located, turn off Export 3D Model.";
const char* const ICON_SHEET_MISSING =
    "'\\gamedata\\textures\\ui\\ui_icon_equipment.dds' could not be located, turn off Export Icon Sheet.";
const char* const PACKAGE_UNAVAILABLE = "Failed to Alloc Heap Bytes.";
const char* const MODEL_UNREADABLE = "Failed to Alloc Bytes for Model File.";
const char* const HUD_MODEL_UNREADABLE = "Failed to Alloc Bytes for Model HUD File.";
const char* const ICON_SHEET_UNREADABLE = "Failed to Alloc Bytes for Sheet File.";
const char* const MODEL_PATH_UNSAFE =
    "The 3D Model path leads outside '\\gamedata\\meshes', where no installer would put its files. "
    "Please correct the 3D Model path or turn off Export 3D Model.";

std::string not_written(const char* what, const std::string& path)
{
    return std::string("The ") + what + " could not be written to '" + path + "'. Export did not complete.";
}

// A game file to attach, read whole. An empty or unreadable file (a directory of that name, say) fails,
// as does one too large to hold in memory: a package must not carry an empty model or sheet.
bool read_attachment(const std::string& game_directory, const std::string& relative_path, std::string& bytes)
{
    const std::optional<std::string> path = game_path(game_directory, relative_path);
    try {
        return path && read_file(native_path(*path), bytes) && !bytes.empty();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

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

std::optional<std::string> write_export_pair(const FoodItem& item, const ExportChoices& choices,
                                             const std::string& game_directory, const std::string& save_path,
                                             const std::string& installer)
{
    if (std::optional<std::string> refusal = export_refusal(item, choices.author, choices.website)) return refusal;

    const std::string model_path = MESHES_DIRECTORY + item.model;
    const std::optional<std::string> hud_model_path = hud_model_relative_path(item.model);
    if (choices.with_model) {
        // The installer refuses such a package, so it would be useless to whoever receives it.
        if (!model_path_is_safe(item.model)) return MODEL_PATH_UNSAFE;
        if (!model_path_is_valid(item.model)) return invalid_model_path_refusal(item.model, ItemSource::form);
        if (!game_file_exists(game_directory, model_path)) return MODEL_MISSING;
        if (!hud_model_path || !game_file_exists(game_directory, *hud_model_path)) return HUD_MODEL_MISSING;
    }
    if (choices.with_icon_sheet && !game_file_exists(game_directory, ICON_SHEET_DDS)) return ICON_SHEET_MISSING;

    std::string model, hud_model, icon_sheet;
    PackageAttachments attachments;
    if (choices.with_model) {
        if (!read_attachment(game_directory, model_path, model)) return MODEL_UNREADABLE;
        if (!read_attachment(game_directory, *hud_model_path, hud_model)) return HUD_MODEL_UNREADABLE;
        attachments.model = &model;
        attachments.hud_model = &hud_model;
    }
    if (choices.with_icon_sheet) {
        if (!read_attachment(game_directory, ICON_SHEET_DDS, icon_sheet)) return ICON_SHEET_UNREADABLE;
        attachments.icon_sheet = &icon_sheet;
    }

    std::string package;
    try {
        package = build_package(item, choices.author, choices.website, export_user_name(user_name()), attachments);
    } catch (const std::bad_alloc&) {
        return PACKAGE_UNAVAILABLE;
    }
    scramble_package(package);

    // Each file is replaced whole or left as it was (a read-only package stays). A pair that was not
    // written is reported: a stale package beside a new installer would pass for the new item.
    const ExportPair pair = export_pair_paths(save_path);
    if (!replace_file(native_path(pair.package_path), package)) return not_written("item package", pair.package_path);
    make_writable(native_path(pair.installer_path));
    if (installer.empty() || !replace_file(native_path(pair.installer_path), installer))
        return not_written("installer", pair.installer_path);
    return std::nullopt;
}
