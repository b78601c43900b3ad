#include "game_item_dialogs.h"

#include "commands/remove_command.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "gamedata/item_in_game.h"
#include "game_directory_prompt.h"
#include "item_form.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"
#include "win32ui/message_boxes.h"

#include <optional>
#include <vector>

// What a dialog shows: the records in the order of its list.
struct GameItemsState {
    GameDirectory game_directory;
    std::vector<StoredRecord> records;  // line i of the list box is records[i]
    HWND main_window = nullptr;
};

static void fill_record_list(HWND dialog, GameItemsState& state)
{
    recover_unless_busy(state.game_directory);  // a Cook killed half-way must not list its item
    state.records = read_item_records(state.game_directory);
    SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_RESETCONTENT, 0, 0);
    for (const StoredRecord& stored : state.records)
        SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(record_list_line(stored.record).c_str()));
}

// The record of the line selected in the list; nothing when none is.
static const StoredRecord* selected_record(HWND dialog, const GameItemsState& state)
{
    const LRESULT selected = SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || static_cast<size_t>(selected) >= state.records.size()) return nullptr;
    return &state.records[static_cast<size_t>(selected)];
}

static void remove_selected_item(HWND dialog, GameItemsState& state)
{
    const StoredRecord* selected = selected_record(dialog, state);
    if (!selected) return;
    const StoredRecord stored = *selected;
    const std::string question = "Remove '" + stored.record.name +
                                 "' from the game? Its section, text and trader lines are taken out, and every "
                                 "file it replaced is put back.";
    if (!ask_ok_cancel(dialog, question.c_str(), "Warning")) return;
    const CommandOutcome outcome = remove_stored_item(state.game_directory, stored);
    show_message(dialog, outcome.message.c_str(), outcome_title(outcome));
    fill_record_list(dialog, state);
}

// Fills the form with the selected item as the game holds it now and closes the dialog; a part
// edited by hand since it went in is named.
static void open_selected_item(HWND dialog, const GameItemsState& state)
{
    const StoredRecord* selected = selected_record(dialog, state);
    if (!selected) return;
    ItemInGame found;
    if (std::optional<FileFailure> failure = read_item_in_game(state.game_directory, *selected, found)) {
        show_message(dialog, could_not_be("read", *failure).c_str(), "Error");
        return;
    }
    show_food_item(state.main_window, found.item);
    if (!found.differs.empty()) {
        const std::string note = "'" + state.game_directory.file(found.differs) +
                                 "' was changed after the item went in: the form holds what the game has now.";
        show_message(dialog, note.c_str(), "Open Item from Game");
    }
    EndDialog(dialog, 1);
}

// Both dialogs: the list filled as they open, and their one button (Remove, or Open) acting on the
// line selected.
static INT_PTR CALLBACK game_items_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        fill_record_list(dialog, *dialog_data<GameItemsState*>(dialog));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_REMOVE_RECORD) remove_selected_item(dialog, *dialog_data<GameItemsState*>(dialog));
        if (LOWORD(wparam) == IDC_OPEN_RECORD) open_selected_item(dialog, *dialog_data<GameItemsState*>(dialog));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

static void open_game_items(HWND main_window, int dialog_id)
{
    GameItemsState state;
    state.game_directory = resolve_game_directory(main_window);
    state.main_window = main_window;
    show_dialog(dialog_id, main_window, game_items_proc, &state);
}

void open_remove_item(HWND main_window)
{
    open_game_items(main_window, IDD_REMOVE_ITEM);
}

void open_item_from_game(HWND main_window)
{
    open_game_items(main_window, IDD_OPEN_FROM_GAME);
}
