#include "commands/install_command.h"

#include "commands/command_lock.h"
#include "commands/game_for_change.h"
#include "commands/item_addition.h"
#include "gamedata/configuration_files.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_record.h"
#include "gamedata/item_section.h"
#include "model/item_text_rules.h"
#include "model/model_paths.h"
#include "package/attachments.h"
#include "package/package_format.h"

static const char* const DIRECTORY_TOO_LONG =
    "The install directory path is too long: the game's files would not fit within 259 characters under "
    "it. Nothing was installed.";
static const char* const MODEL_OUTSIDE =
    "The package's model path points outside the game's meshes directory. Nothing was installed.";
static const char* const NAME_EXISTS = "The name of the Item you are trying to install already exists.";
static const char* const NOT_INSTALLED = "The item was not installed";

static CommandOutcome not_installed(const FileFailure& failure, const char* verb = "written")
{
    return not_written(NOT_INSTALLED, failure, verb);
}

std::optional<std::string> package_install_refusal(const FoundAttachments& found, const FoodItem& item)
{
    if (!package_attachments_are_safe(found, item)) return MODEL_OUTSIDE;
    if (std::optional<std::string> refusal = item_text_refusal(item, ItemSource::package)) return refusal;
    if (package_carries_model(found) && !model_path_is_valid(item.model))
        return invalid_model_path_refusal(item.model, ItemSource::package);
    return std::nullopt;
}

// Install, given what the archives gave a pass that found no \gamedata and so held no lock.
static CommandOutcome install(const GameDirectory& game_directory, PackageBytes package, ArchivedBytes read_unlocked)
{
    FoodItem item = package_item(package);
    // Under the lock, and with an interrupted commit rolled back first: it may have set a
    // configuration file aside. The installer carries no stock files, and a partial loose file would
    // hide the game's own, so every file comes from where the game reads it: loose, else its archives.
    GameForChange game;
    if (std::optional<CommandOutcome> stop = open_game_for_change(game_directory, NOT_INSTALLED, game)) return *stop;
    if (!game_directory.fits(game.language)) return refused(DIRECTORY_TOO_LONG);
    const FoundAttachments found = find_attachments(package);  // one pass over a package of any size
    if (std::optional<std::string> refusal = package_install_refusal(found, item)) return refused(*refusal);

    std::vector<ConfigurationFile> files = configuration_files(game_directory, game.language);
    std::vector<ConfigurationFile*> missing;
    if (std::optional<FileFailure> failure = read_archived_configuration_files(game.view, files, missing, read_unlocked))
        return not_installed(*failure, "read");
    for (const ConfigurationFile* file : missing)
        if (!path_exists(file->path))
            return refused("The game's configuration files are not unpacked: '" + file->path +
                           "' is missing. Nothing was installed.");

    for (ConfigurationFile& file : files)
        if (std::optional<FileFailure> failure = read_configuration_file(file)) return not_installed(*failure);
    if (item_defined_in(*configuration_file(files, ITEMS_LTX).bytes, item.name)) return refused(NAME_EXISTS);
    if (package_is_cut_short(package)) return refused(PACKAGE_CUT_SHORT);
    IconSheetWay icon_sheet;
    if (const std::optional<PackageBytes>& sheet = found[static_cast<size_t>(AttachmentKind::icon_sheet)])
        if (std::optional<FileFailure> failure = decide_icon_sheet(game.view, item, *sheet, icon_sheet))
            return not_installed(*failure, "read");
    if (icon_sheet.refusal) return refused(*icon_sheet.refusal);
    const bool icon_moved = icon_sheet.merge && icon_sheet.merge->moved;
    if (icon_moved) {  // the item's section names the place its icon goes to
        item.icon_x = std::to_string(icon_sheet.merge->cells.column);
        item.icon_y = std::to_string(icon_sheet.merge->cells.row);
    }
    if (!game.lock.held()) {  // no \gamedata yet: made now, to hold the lock while all is looked at again
        if (std::optional<CommandOutcome> stop = make_gamedata_for_lock(game_directory, NOT_INSTALLED)) return *stop;
        return install(game_directory, package, archived_bytes(files));
    }
    FilePlan plan;
    // Loose copies of the archives' files may be the first files of their folders.
    for (const std::string& directory : game_directories(game.language))
        plan.directories.push_back(game_directory.file(directory));
    if (std::optional<FileFailure> failure =
            plan_item_addition(plan, game_directory, files,
                               {item, HOW_INSTALLED, true, &found, nullptr, icon_sheet.merge ? &*icon_sheet.merge : nullptr}))
        return not_installed(*failure);
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_installed(*failure);
    if (!icon_moved) return completed("Installation Completed.");
    return completed("Installation Completed.\nThe item's icon was placed at column " + item.icon_x + ", row " + item.icon_y +
                     ": its own cells show another item in this game.");
}

CommandOutcome install_package_into_game(const GameDirectory& game_directory, PackageBytes package)
{
    return install(game_directory, package, {});
}
