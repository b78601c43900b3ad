#include "package/attachments.h"

#include "gamedata/game_directory.h"
#include "package/package_format.h"
#include "platform/os.h"

#include <optional>

bool package_carries_model(const std::string& package)
{
    return extract_attachment(package, AttachmentKind::model).has_value() ||
           extract_attachment(package, AttachmentKind::hud_model).has_value();
}

bool package_attachments_are_safe(const std::string& package, const FoodItem& item)
{
    return !package_carries_model(package) || model_path_is_safe(item.model);
}

static void write_attachment(const std::string& game_directory, const std::string& relative_path,
                             const std::optional<std::string>& bytes)
{
    if (!bytes) return;
    std::optional<std::string> path = game_path(game_directory, relative_path);
    if (path) replace_file(*path, *bytes);
}

bool install_attachments(const std::string& game_directory, const FoodItem& item, const std::string& package_path)
{
    std::string package;
    if (!load_package(package_path, package) || !package_attachments_are_safe(package, item)) return false;
    write_attachment(game_directory, MESHES_DIRECTORY + item.model, extract_attachment(package, AttachmentKind::model));
    // The HUD path comes from the relative model path: a ".ogf" in the game directory's own name
    // must not move the target.
    std::optional<std::string> hud_model = hud_model_path(item.model);
    if (hud_model)
        write_attachment(game_directory, MESHES_DIRECTORY + *hud_model,
                         extract_attachment(package, AttachmentKind::hud_model));
    write_attachment(game_directory, ICON_SHEET_DDS, extract_attachment(package, AttachmentKind::icon_sheet));
    return true;
}
