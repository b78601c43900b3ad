#include "commands/cook_command.h"

#include "commands/command_lock.h"
#include "commands/game_for_change.h"
#include "commands/item_addition.h"
#include "commands/remove_command.h"
#include "gamedata/configuration_files.h"
#include "gamedata/game_directory.h"
#include "gamedata/item_record.h"
#include "gamedata/item_section.h"
#include "gamedata/stand_in_guard.h"
#include "gamedata/stock_files.h"
#include "gamedata/traders.h"
#include "model/item_text_rules.h"

static const char* const DIRECTORY_TOO_LONG =
    "The install directory path is too long: the game's configuration files under it would exceed "
    "259 characters. Nothing was written. Please choose a shorter directory with Set Directory.";
static const char* const NAME_EXISTS = "The name of the Item you are trying to create already exists.";
static const char* const NOT_COOKED = "The item was not cooked";

static CommandOutcome not_cooked(const FileFailure& failure, const char* verb = "written")
{
    return not_written(NOT_COOKED, failure, verb);
}

// Cook, given what the archives gave a pass that found no \gamedata and so held no lock.
static CommandOutcome cook(const GameDirectory& game_directory, const FoodItem& item, bool supply_to_traders, bool replace,
                           ArchivedBytes read_unlocked)
{
    GameForChange game;
    if (std::optional<CommandOutcome> stop = open_game_for_change(game_directory, NOT_COOKED, game)) return *stop;
    // A longer directory would reach some files and not others: stop up front.
    if (!game_directory.fits(game.language)) return refused(DIRECTORY_TOO_LONG);
    std::optional<FileFailure> unreadable;
    if (std::optional<std::string> blocked = stand_in_blocked_path(game.view, game.language, false, unreadable))
        return refused(std::string(NOT_COOKED) + ": " + stand_in_refusal_reason(*blocked));
    if (unreadable) return not_cooked(*unreadable, "read");
    if (std::optional<std::string> refusal = item_text_refusal(item, ItemSource::form)) return refused(*refusal);
    // A game without \gamedata has no lock to take: what is read and refused first needs none, and
    // \gamedata is made only when there is something to write, to hold the lock while all is looked at
    // again. Only the archives had the files then, and their bytes are taken along where they still do.
    std::vector<ConfigurationFile> files = configuration_files(game_directory, game.language);
    const auto cook_under_lock = [&]() {
        if (std::optional<CommandOutcome> stop = make_gamedata_for_lock(game_directory, NOT_COOKED)) return *stop;
        return cook(game_directory, item, supply_to_traders, replace, archived_bytes(files));
    };

    FilePlan plan;
    for (const std::string& directory : game_directories(game.language))
        plan.directories.push_back(game_directory.file(directory));
    std::vector<ConfigurationFile*> missing;
    if (std::optional<FileFailure> failure = read_archived_configuration_files(game.view, files, missing, read_unlocked))
        return not_cooked(*failure, "read");
    for (ConfigurationFile* file : missing) {
        std::string stock;
        if (path_exists(file->path)) continue;
        if (!read_stock_copy(*file, stock))  // another language's string table
            return refused(std::string(NOT_COOKED) + ": the game's string table '" + file->path +
                           "' is missing, and this program carries only the English one. Nothing was changed.");
        file->bytes = std::move(stock);
        file->changed = true;
    }

    ConfigurationFile& items = configuration_file(files, ITEMS_LTX);
    if (std::optional<FileFailure> failure = read_configuration_file(items)) return not_cooked(*failure);
    // Our own item of that name is replaced in place when asked; the game's own sections never are.
    const std::optional<StoredRecord> replaced =
        replace && game.lock.held() ? stored_record_named(game_directory, item.name) : std::nullopt;
    if (!replaced && item_defined_in(*items.bytes, item.name)) {
        plan_changed_files(plan, files);  // the missing files are restored all the same
        if (!plan.changes.empty() && !game.lock.held()) return cook_under_lock();
        if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_cooked(*failure);
        return refused(NAME_EXISTS);
    }

    std::vector<std::string> needed = {string_table_path(game.language)};
    if (supply_to_traders || replaced)  // the replaced item's trader lines go, or stay, with the new one's
        needed.insert(needed.end(), std::begin(TRADE_FILE_PATHS), std::end(TRADE_FILE_PATHS));
    for (const std::string& relative_path : needed)
        if (std::optional<FileFailure> failure = read_configuration_file(configuration_file(files, relative_path)))
            return not_cooked(*failure);
    if (!game.lock.held()) return cook_under_lock();
    if (replaced) {  // the old item must come out exactly, as Remove Item would take it out
        RemovalPlan removal;
        if (std::optional<CommandOutcome> stop = plan_stored_item_removal(game_directory, *replaced, NOT_COOKED, removal))
            return *stop;
    }
    if (std::optional<FileFailure> failure = plan_item_addition(
            plan, game_directory, files, {item, HOW_COOKED, supply_to_traders, nullptr, replaced ? &*replaced : nullptr}))
        return not_cooked(*failure);
    if (std::optional<FileFailure> failure = commit_plan(game_directory, plan)) return not_cooked(*failure);
    return completed("Cooking completed.");
}

CommandOutcome cook_item_into_game(const GameDirectory& game_directory, const FoodItem& item, bool supply_to_traders,
                                   bool replace)
{
    return cook(game_directory, item, supply_to_traders, replace, {});
}
