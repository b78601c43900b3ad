#include "package/attachments.h"

#include "gamedata/game_directory.h"
#include "model/model_paths.h"
#include "package/package_format.h"
#include "platform/os.h"
#include "platform/sha256.h"

#include <algorithm>
#include <memory>

// Below this size a second thread costs more than it saves.
constexpr size_t HASHED_BESIDE_ITS_WRITE_FROM = 4 * 1024 * 1024;

bool package_carries_model(const FoundAttachments& found)
{
    return found[static_cast<size_t>(AttachmentKind::model)].has_value() ||
           found[static_cast<size_t>(AttachmentKind::hud_model)].has_value();
}

bool package_attachments_are_safe(const FoundAttachments& found, const FoodItem& item)
{
    return !package_carries_model(found) || model_path_is_safe(item.model);
}

// The sheet with the item's cells, written from memory: its digest is known before the commit.
static void plan_merged_sheet(FilePlan& plan, const std::string& path, const std::string& relative_path,
                              const IconSheetMerge& merge, std::vector<AttachmentFile>& planned)
{
    plan_write_view(plan, path, merge.merged.sheet);
    plan.changes.back().hidden_counts = true;
    AttachmentFile sheet{relative_path,
                         std::make_shared<FileDigest>(FileDigest{merge.merged.sheet.size(), sha256_hex(merge.merged.sheet)})};
    sheet.merged = MergedIconUnits{merge.cells, &merge.merged.kept, merge.archived_sha256};
    planned.push_back(std::move(sheet));
}

std::optional<FileFailure> plan_attachments(FilePlan& plan, const GameDirectory& game_directory, const FoodItem& item,
                                            const FoundAttachments& found, std::vector<AttachmentFile>& planned,
                                            const IconSheetMerge* icon_merge)
{
    auto bytes_of = [&](AttachmentKind kind) { return found[static_cast<size_t>(kind)]; };
    std::vector<std::pair<std::string, std::optional<PackageBytes>>> attachments = {
        {MESHES_DIRECTORY + item.model, bytes_of(AttachmentKind::model)}};
    // The HUD path comes from the relative model path: a ".ogf" in the game directory's own name
    // must not move the target.
    if (std::optional<std::string> hud_model = hud_model_path(item.model))
        attachments.push_back({MESHES_DIRECTORY + *hud_model, bytes_of(AttachmentKind::hud_model)});
    attachments.push_back({ICON_SHEET_DDS, bytes_of(AttachmentKind::icon_sheet)});

    for (auto& [relative_path, bytes] : attachments) {
        if (!bytes || bytes->empty()) continue;
        // The game's own separator, however the model path was typed: the record names the file so,
        // and the store finds the change it keeps the replaced bytes of by that path.
        std::replace(relative_path.begin(), relative_path.end(), '/', '\\');
        std::optional<std::string> path = game_directory.file_within_limit(relative_path);
        if (!path) return FileFailure{game_directory.path() + relative_path, {FileFault::path_too_long, 0}};
        plan_parent_directories(plan, game_directory, relative_path);
        if (icon_merge && relative_path == ICON_SHEET_DDS) {
            plan_merged_sheet(plan, *path, relative_path, *icon_merge, planned);
            continue;
        }
        const ByteSource unscrambled = [bytes = *bytes](const ByteSink& write, FileError&) {
            return unscramble_in_pieces(bytes, write);
        };
        // A large attachment is hashed on a second thread, from a second reading of the package:
        // the installer's own file, taken not to change while it installs.
        auto written = std::make_shared<FileDigest>();
        plan_write_pieces(plan, *path,
                          bytes->size() >= HASHED_BESIDE_ITS_WRITE_FROM ? digesting_source_beside(unscrambled, written)
                                                                        : digesting_source(unscrambled, written));
        plan.changes.back().hidden_counts = true;
        planned.push_back({relative_path, written});
    }
    return std::nullopt;
}
