#include "commands/export_command.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "model/item_text_rules.h"
#include "model/model_paths.h"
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

CommandOutcome pair_not_written(const char* what, const std::string& path, const FileError& error)
{
    return failed({path, error},
                  std::string("The ") + what + " could not be written to '" + path + "'. Export did not complete.");
}

// A game file to attach, read whole; nothing when it can be, else the failure with unreadable as its
// message. An empty or unreadable file (a directory of that name, say) fails, as does one too large
// to hold in memory: a package must not carry an empty model or sheet.
std::optional<CommandOutcome> read_attachment(const GameDirectory& game_directory, const std::string& relative_path,
                                              std::string& bytes, const char* unreadable)
{
    const std::string path = game_directory.file(relative_path);
    FileError error{FileFault::path_too_long, 0};
    try {
        if (game_directory.file_within_limit(relative_path) && read_file(path, bytes, error) && !bytes.empty())
            return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = {FileFault::out_of_memory, 0};
    }
    return failed({path, error}, unreadable);
}

}  // namespace

CommandOutcome write_export_pair(const FoodItem& item, const ExportChoices& choices, const GameDirectory& game_directory,
                                 const std::string& save_path, const std::string& installer)
{
    if (std::optional<std::string> refusal = export_refusal(item, choices.author, choices.website))
        return refused(*refusal);

    if (!game_directory.path().empty()) recover_unless_busy(game_directory);  // attach the game's files, not a half commit
    const std::string model_path = MESHES_DIRECTORY + item.model;
    const std::optional<std::string> hud_model_path = hud_model_relative_path(item.model);
    if (choices.with_model) {
        // The installer refuses such a package, so it would be useless to whoever receives it.
        if (!model_path_is_safe(item.model)) return refused(MODEL_PATH_UNSAFE);
        if (!model_path_is_valid(item.model)) return refused(invalid_model_path_refusal(item.model, ItemSource::form));
        if (!game_directory.holds(model_path)) return refused(MODEL_MISSING);
        if (!hud_model_path || !game_directory.holds(*hud_model_path)) return refused(HUD_MODEL_MISSING);
    }
    if (choices.with_icon_sheet && !game_directory.holds(ICON_SHEET_DDS)) return refused(ICON_SHEET_MISSING);

    std::string model, hud_model, icon_sheet;
    PackageAttachments attachments;
    if (choices.with_model) {
        if (auto failure = read_attachment(game_directory, model_path, model, MODEL_UNREADABLE)) return *failure;
        if (auto failure = read_attachment(game_directory, *hud_model_path, hud_model, HUD_MODEL_UNREADABLE))
            return *failure;
        attachments.model = &model;
        attachments.hud_model = &hud_model;
    }
    if (choices.with_icon_sheet) {
        if (auto failure = read_attachment(game_directory, ICON_SHEET_DDS, icon_sheet, ICON_SHEET_UNREADABLE))
            return *failure;
        attachments.icon_sheet = &icon_sheet;
    }

    std::string package;
    try {
        package = build_package(item, choices.author, choices.website, export_user_name(user_name()), attachments);
    } catch (const std::bad_alloc&) {
        return refused(PACKAGE_UNAVAILABLE);
    }
    scramble_package(package);

    // Each file is replaced whole or left as it was (a read-only package stays). A pair that was not
    // written is reported: a stale package beside a new installer would pass for the new item.
    const ExportPair pair = export_pair_paths(save_path);
    FileError error;
    if (!replace_file(native_path(pair.package_path), package, &error))
        return pair_not_written("item package", pair.package_path, error);
    make_writable(native_path(pair.installer_path));
    if (installer.empty()) error = {FileFault::missing, 0};  // nothing to write: reported as not written
    if (installer.empty() || !replace_file(native_path(pair.installer_path), installer, &error))
        return pair_not_written("installer", pair.installer_path, error);
    return completed("Export Completed.");
}
