#include "auto_debug.h"

#include "check/auto_debug_report.h"
#include "game_directory_prompt.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "item_form.h"
#include "model/model_paths.h"
#include "resource.h"
#include "text_viewer.h"
#include "win32ui/dialog_text.h"

#include <string>

// A short report: its end (the summary line) in view.
static const ViewerLayout AUTO_DEBUG_LAYOUT = {290, 150, 285, 130, true};

// The text of one field of the main window, whole: the report cuts each reading itself.
static std::string whole_text(HWND main_window, int id)
{
    return dialog_item_text(main_window, id, static_cast<size_t>(GetWindowTextLengthA(GetDlgItem(main_window, id))));
}

static uint32_t whole_number(HWND main_window, int id)
{
    return GetDlgItemInt(main_window, id, nullptr, FALSE);
}

// The Auto Debug report of the form as it stands now. The model check is the one look at the disk.
static std::string auto_debug_text(HWND main_window)
{
    AutoDebugForm form;
    form.name = whole_text(main_window, IDC_FOOD_NAME);
    form.grid_width = whole_number(main_window, IDC_GRID_WIDTH);
    form.grid_height = whole_number(main_window, IDC_GRID_HEIGHT);
    form.cost = whole_number(main_window, IDC_FOOD_COST);
    form.icon_x = whole_number(main_window, IDC_ICON_X);
    form.icon_y = whole_number(main_window, IDC_ICON_Y);
    form.weight_text = whole_text(main_window, IDC_FOOD_WEIGHT);
    form.property_value_text = whole_text(main_window, IDC_PROPERTY_VALUE);
    form.model_text = whole_text(main_window, IDC_FOOD_MODEL);
    form.description_text = whole_text(main_window, IDC_FOOD_DESCRIPTION);
    form.property_lines = read_food_item(main_window).properties;
    const GameDirectory game_directory = resolve_game_directory(main_window);
    recover_unless_busy(game_directory);  // the model an interrupted Install moved in is not the game's
    const bool model_exists = game_directory.holds(auto_debug_model_path(form.model_text));
    return auto_debug_report(form, model_exists).text;
}

void open_auto_debug(HWND main_window)
{
    // An open viewer ignores the request, and the report may ask for the game directory: not for nothing.
    if (text_viewer_open()) return;
    open_text_viewer(nullptr, "Auto Debug", auto_debug_text(main_window), AUTO_DEBUG_LAYOUT);
}
