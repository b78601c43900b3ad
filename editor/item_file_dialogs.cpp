#include "item_file_dialogs.h"

#include "item_form.h"
#include "model/item_file.h"
#include "win32ui/message_boxes.h"

#include <commdlg.h>

#include <optional>
#include <string>

static const char* const ITEM_FILTER = "Simmerlok item (*.item)\0*.item\0";

// The standard Open or Save dialog over item files; nothing when the user cancelled or closed it.
static std::optional<std::string> ask_item_path(HWND main_window, bool saving)
{
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = main_window;
    dialog.lpstrFilter = ITEM_FILTER;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "item";
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = saving ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!chosen) return std::nullopt;
    return std::string(path);
}

void open_item(HWND main_window)
{
    const std::optional<std::string> path = ask_item_path(main_window, false);
    if (!path) return;
    FoodItem item;
    std::string message;
    if (!load_item_file(*path, item, message)) {
        show_message(main_window, message.c_str(), "Error");
        return;
    }
    show_food_item(main_window, item);
}

void save_item_as(HWND main_window)
{
    const std::optional<std::string> path = ask_item_path(main_window, true);
    if (!path) return;
    std::string message;
    if (!save_item_file(*path, read_food_item(main_window), message))
        show_message(main_window, message.c_str(), "Error");
}
