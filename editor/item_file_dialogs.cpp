#include "item_file_dialogs.h"

#include "item_form.h"
#include "model/item_file.h"
#include "win32ui/file_dialogs.h"
#include "win32ui/message_boxes.h"

#include <commdlg.h>

#include <optional>
#include <string>

static const char* const ITEM_FILTER = "Simmerlok item (*.item)\0*.item\0";

// The standard Open or Save dialog over item files; nothing when the user cancelled or closed it. Save
// asks before it replaces a file; Open takes only a file that exists.
static std::optional<std::string> ask_item_path(HWND main_window, FileDialog kind)
{
    const DWORD kind_flag = kind == FileDialog::save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    return ask_file_path(kind, main_window, ITEM_FILTER, "item", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | kind_flag);
}

void open_item(HWND main_window)
{
    const std::optional<std::string> path = ask_item_path(main_window, FileDialog::open);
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
    const std::optional<std::string> path = ask_item_path(main_window, FileDialog::save);
    if (!path) return;
    std::string message;
    if (!save_item_file(*path, read_food_item(main_window), message))
        show_message(main_window, message.c_str(), "Error");
}
