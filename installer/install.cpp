// Install: the same writers as the editor's Cook, fed from the package, then the attachments.
#include "install.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "gamedata/string_table.h"
#include "gamedata/traders.h"
#include "model/item_text_rules.h"
#include "package/attachments.h"
#include "package/package_format.h"
#include "win32ui/message_boxes.h"

bool read_package_item(FoodItem& item, std::string& package)
{
    if (!load_package(installer_package_path(), package)) {
        show_message(nullptr, "Failed to Alloc Bytes.", "Error");
        return false;
    }
    item = package_item(package);
    return true;
}

bool install_item(HWND window, const std::string& game_directory, const FoodItem& item,
                  const std::string& package)
{
    EnableWindow(window, FALSE);

    // Every check that can refuse comes before the first directory or file is written.
    if (game_directory.empty() || !path_exists(native_path(game_directory)))
        return refuse(window, window, "The install directory does not exist.");
    if (!game_directory_fits(game_directory))
        return refuse(window, window, "The install directory path is too long: the game's files would not fit "
                              "within 259 characters under it. Nothing was installed.");
    if (!package_attachments_are_safe(package, item))
        return refuse(window, window, "The package's model path points outside the game's meshes directory. "
                              "Nothing was installed.");
    if (std::optional<std::string> refusal = item_text_refusal(item, ItemSource::package))
        return refuse(window, window, refusal->c_str());
    if (package_carries_model(package) && !model_path_is_valid(item.model))
        return refuse(window, window, invalid_model_path_refusal(item.model, ItemSource::package).c_str());

    ensure_game_directories(game_directory);
    if (item_already_defined(game_directory, item.name))
        return refuse(window, window, "The name of the Item you are trying to install already exists.");

    append_item_section(game_directory, item);
    add_string_table_entry(game_directory, item.name, item.description);
    add_to_traders(game_directory, item.name);
    install_attachments(game_directory, item, installer_package_path());

    EnableWindow(window, TRUE);
    show_message(window, "Installation Completed.", "Success");
    return true;
}
