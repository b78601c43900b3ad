/*
 * Moves an item between the main window's controls and a FoodItem. fill_item_form and
 * clear_item_form set the controls from the form rules' constants. show_food_item writes an item
 * in and read_food_item reads one out. Reading cuts each text to its limit and passes each
 * whole-number field through GetDlgItemInt, so the item holds a formatted number rather than the
 * typed text.
 */
#include "item_form.h"

#include "model/item_form_rules.h"
#include "resource.h"
#include "win32ui/dialog_text.h"
#include "win32ui/message_boxes.h"

#include <vector>

// An unsigned field as the platform reads it: 0 when empty, no number, or above 32 bits.
static std::string whole_number_text(HWND main_window, int id)
{
    return format_whole_number(GetDlgItemInt(main_window, id, nullptr, FALSE));
}

static void add_combo_entries(HWND main_window, int id, const char* const* entries, size_t count)
{
    // CB_ADDSTRING appends, so a second call would list each entry twice; fill_item_form runs it
    // once, at WM_INITDIALOG.
    for (size_t i = 0; i < count; ++i) SendDlgItemMessageA(main_window, id, CB_ADDSTRING, 0, (LPARAM)entries[i]);
}

void fill_item_form(HWND main_window)
{
    add_combo_entries(main_window, IDC_FOOD_MODEL, MODEL_PATHS, std::size(MODEL_PATHS));
    add_combo_entries(main_window, IDC_PROPERTY_KEY, PROPERTY_KEYS, std::size(PROPERTY_KEYS));
    SetDlgItemTextA(main_window, IDC_FOOD_NAME, INITIAL_NAME);
    SetDlgItemTextA(main_window, IDC_FOOD_WEIGHT, INITIAL_WEIGHT);
    // FALSE writes the number unsigned, the same way the whole-number fields are read back.
    SetDlgItemInt(main_window, IDC_FOOD_COST, INITIAL_COST, FALSE);
    SetDlgItemTextA(main_window, IDC_FOOD_DESCRIPTION, INITIAL_DESCRIPTION);
    SetDlgItemInt(main_window, IDC_ICON_X, INITIAL_ICON_X, FALSE);
    SetDlgItemInt(main_window, IDC_ICON_Y, INITIAL_ICON_Y, FALSE);
    SetDlgItemInt(main_window, IDC_GRID_WIDTH, INITIAL_GRID_WIDTH, FALSE);
    SetDlgItemInt(main_window, IDC_GRID_HEIGHT, INITIAL_GRID_HEIGHT, FALSE);
    // The model goes in as the combo box's text, so it need not be one of the listed paths.
    SetDlgItemTextA(main_window, IDC_FOOD_MODEL, INITIAL_MODEL);
    for (const char* line : INITIAL_PROPERTY_LINES)
        SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_ADDSTRING, 0, (LPARAM)line);
}

void add_property_line(HWND main_window)
{
    // Both texts are cut to their limits before the line is built, so the length check sees the
    // cut texts.
    std::string key = dialog_item_text(main_window, IDC_PROPERTY_KEY, PROPERTY_KEY_LIMIT);
    std::string value = dialog_item_text(main_window, IDC_PROPERTY_VALUE, PROPERTY_VALUE_LIMIT);
    std::string line;
    PropertyLineCheck check = make_property_line(key, value, line);
    // Any result but PROPERTY_LINE_OK is shown as its message, and nothing is added.
    if (check != PROPERTY_LINE_OK) {
        show_message(main_window, property_line_message(check), "Error");
        return;
    }
    SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    // Only the value is emptied; the key stays, ready for the next line.
    SetDlgItemTextA(main_window, IDC_PROPERTY_VALUE, "");
}

void clear_property_list(HWND main_window)
{
    SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_RESETCONTENT, 0, 0);
}

void clear_item_form(HWND main_window)
{
    // Name, description and model become empty, and the numeric fields take their cleared
    // constants.
    clear_property_list(main_window);
    SetDlgItemTextA(main_window, IDC_FOOD_NAME, "");
    SetDlgItemTextA(main_window, IDC_FOOD_WEIGHT, CLEARED_WEIGHT);
    SetDlgItemInt(main_window, IDC_FOOD_COST, CLEARED_COST, FALSE);
    SetDlgItemTextA(main_window, IDC_FOOD_DESCRIPTION, "");
    SetDlgItemInt(main_window, IDC_ICON_X, CLEARED_ICON, FALSE);
    SetDlgItemInt(main_window, IDC_ICON_Y, CLEARED_ICON, FALSE);
    SetDlgItemInt(main_window, IDC_GRID_WIDTH, CLEARED_GRID, FALSE);
    SetDlgItemInt(main_window, IDC_GRID_HEIGHT, CLEARED_GRID, FALSE);
    SetDlgItemTextA(main_window, IDC_FOOD_MODEL, "");
}

// A whole number as the user would have typed it: the digits-only field cannot show the minus sign of
// the editor's own text for a value from 2^31 up, so that value is shown unsigned. Other text stays.
static void show_whole_number(HWND main_window, int id, const std::string& text)
{
    // A leading minus whose reading is 0 is not rewritten, so that text reaches the field as it
    // stands.
    if (!text.empty() && text[0] == '-' && whole_number_reading(text) != 0)
        SetDlgItemInt(main_window, id, whole_number_reading(text), FALSE);
    else
        SetDlgItemTextA(main_window, id, text.c_str());
}

void show_food_item(HWND main_window, const FoodItem& item)
{
    SetDlgItemTextA(main_window, IDC_FOOD_NAME, item.name.c_str());
    SetDlgItemTextA(main_window, IDC_FOOD_WEIGHT, item.weight.c_str());
    show_whole_number(main_window, IDC_FOOD_COST, item.cost);
    SetDlgItemTextA(main_window, IDC_FOOD_MODEL, item.model.c_str());
    SetDlgItemTextA(main_window, IDC_FOOD_DESCRIPTION, item.description.c_str());
    show_whole_number(main_window, IDC_GRID_WIDTH, item.grid_width);
    show_whole_number(main_window, IDC_GRID_HEIGHT, item.grid_height);
    show_whole_number(main_window, IDC_ICON_X, item.icon_x);
    show_whole_number(main_window, IDC_ICON_Y, item.icon_y);
    // Emptying the list first makes item's lines replace the old ones rather than follow them.
    clear_property_list(main_window);
    for (const std::string& line : item.properties)
        SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_ADDSTRING, 0, (LPARAM)line.c_str());
}

// Every line of the property list. A line longer than a property line holds (only possible if
// something other than "ADD" put it there) is cut, as every reader takes at most that much.
static std::vector<std::string> property_lines(HWND main_window)
{
    std::vector<std::string> lines;
    LRESULT count = SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_GETTEXTLEN, i, 0);
        // A negative result (LB_ERR) for a length or a copy skips that line instead of sizing a
        // buffer from it.
        if (length < 0) continue;
        // One byte more for the terminator that LB_GETTEXT writes.
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        LRESULT copied = SendDlgItemMessageA(main_window, IDC_PROPERTY_LIST, LB_GETTEXT, i, (LPARAM)buffer.data());
        if (copied < 0) continue;
        // The string is built from the copied count, not from the terminator.
        lines.push_back(cut_to(std::string(buffer.data(), static_cast<size_t>(copied)), PROPERTY_LINE_LIMIT));
    }
    return lines;
}

FoodItem read_food_item(HWND main_window)
{
    FoodItem item;
    item.name = dialog_item_text(main_window, IDC_FOOD_NAME, NAME_LIMIT);
    item.weight = dialog_item_text(main_window, IDC_FOOD_WEIGHT, WEIGHT_LIMIT);
    // Text the platform cannot read as unsigned becomes 0 here, and so does the text of the four
    // icon numbers below.
    item.cost = whole_number_text(main_window, IDC_FOOD_COST);
    item.model = dialog_item_text(main_window, IDC_FOOD_MODEL, MODEL_LIMIT);
    item.description = dialog_item_text(main_window, IDC_FOOD_DESCRIPTION, DESCRIPTION_LIMIT);
    item.grid_width = whole_number_text(main_window, IDC_GRID_WIDTH);
    item.grid_height = whole_number_text(main_window, IDC_GRID_HEIGHT);
    item.icon_x = whole_number_text(main_window, IDC_ICON_X);
    item.icon_y = whole_number_text(main_window, IDC_ICON_Y);
    item.properties = property_lines(main_window);
    return item;
}
