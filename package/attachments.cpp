#include "package/attachments.h"

#include "gamedata/game_directory.h"
#include "package/package_format.h"
#include "platform/os.h"

bool package_carries_model(const FoundAttachments& found)
{
    return found[static_cast<size_t>(AttachmentKind::model)].has_value() ||
           found[static_cast<size_t>(AttachmentKind::hud_model)].has_value();
}

bool package_attachments_are_safe(const FoundAttachments& found, const FoodItem& item)
{
    return !package_carries_model(found) || model_path_is_safe(item.model);
}

static std::optional<FileFailure> plan_attachment(FilePlan& plan, const std::string& game_directory,
                                                  const std::string& relative_path,
                                                  const std::optional<PackageBytes>& bytes)
{
    if (!bytes || bytes->empty()) return std::nullopt;
    std::optional<std::string> path = game_path(game_directory, relative_path);
    if (!path) return FileFailure{game_directory + relative_path, file_fault_reason({FileFault::path_too_long, 0})};
    plan_parent_directories(plan, game_directory, relative_path);
    plan_write_pieces(plan, *path, [bytes = *bytes](const ByteSink& write, FileError&) {
        return unscramble_in_pieces(bytes, write);
    });
    plan.changes.back().hidden_counts = true;
    return std::nullopt;
}

std::optional<FileFailure> plan_attachments(FilePlan& plan, const std::string& game_directory, const FoodItem& item,
                                            const FoundAttachments& found)
{
    std::optional<FileFailure> failure = plan_attachment(plan, game_directory, MESHES_DIRECTORY + item.model,
                                                         found[static_cast<size_t>(AttachmentKind::model)]);
    // The HUD path comes from the relative model path: a ".ogf" in the game directory's own name
    // must not move the target.
    std::optional<std::string> hud_model = hud_model_path(item.model);
    if (!failure && hud_model)
        failure = plan_attachment(plan, game_directory, MESHES_DIRECTORY + *hud_model,
                                  found[static_cast<size_t>(AttachmentKind::hud_model)]);
    if (!failure)
        failure = plan_attachment(plan, game_directory, ICON_SHEET_DDS,
                                  found[static_cast<size_t>(AttachmentKind::icon_sheet)]);
    return failure;
}
