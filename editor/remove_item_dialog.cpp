/*
 * The Remove Item dialog lists the item records stored for the game directory and removes the one
 * the player selects, after asking first. open_remove_item resolves the directory and runs the
 * dialog with a RemoveItemState on its own stack. WM_INITDIALOG keeps a pointer to that state as
 * the dialog's data and fills the list. After each removal the list is rebuilt from the store, so
 * list line i and records[i] stay in step.
 */
#include "remove_item_dialog.h"

#include "commands/remove_command.h"
#include "gamedata/game_lock.h"
#include "game_directory_prompt.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"
#include "win32ui/message_boxes.h"

#include <vector>

// What the dialog shows: the records in the order of its list.
struct RemoveItemState {
    std::string game_directory;
    std::vector<StoredRecord> records;  // line i of the list box is records[i]
};

static void fill_record_list(HWND dialog, RemoveItemState& state)
{
    recover_unless_busy(state.game_directory);  // a Cook killed half-way must not list its item
    state.records = read_item_records(state.game_directory);
    SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_RESETCONTENT, 0, 0);
    for (const StoredRecord& stored : state.records)
        SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(record_list_line(stored.record).c_str()));
}

static void remove_selected_item(HWND dialog, RemoveItemState& state)
{
    LRESULT selected = SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_GETCURSEL, 0, 0);
    // LB_ERR means nothing is selected; the size check keeps the index inside records even if the
    // list and records ever disagree.
    if (selected == LB_ERR || static_cast<size_t>(selected) >= state.records.size()) return;
    // A copy, so the record stays whole while the list is refilled below.
    const StoredRecord stored = state.records[static_cast<size_t>(selected)];
    const std::string question = "Remove '" + stored.record.name +
                                 "' from the game? Its section, text and trader lines are taken out, and every "
                                 "file it replaced is put back.";
    // Cancel leaves the game and the list untouched.
    if (!ask_ok_cancel(dialog, question.c_str(), "Warning")) return;
    const CommandOutcome outcome = remove_stored_item(state.game_directory, stored);
    show_message(dialog, outcome.message.c_str(), outcome_title(outcome));
    // The list is refilled whether or not the removal succeeded, so it shows what the store now
    // holds.
    fill_record_list(dialog, state);
}

static INT_PTR CALLBACK remove_item_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        fill_record_list(dialog, *dialog_data<RemoveItemState*>(dialog));
        return TRUE;
    case WM_COMMAND:
        // Every other command, including id 2 from Escape, returns TRUE with nothing done, so the
        // dialog closes only through WM_CLOSE.
        if (LOWORD(wparam) == IDC_REMOVE_RECORD) remove_selected_item(dialog, *dialog_data<RemoveItemState*>(dialog));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_remove_item(HWND main_window)
{
    RemoveItemState state;
    // state outlives the dialog because show_dialog returns only once the dialog has closed.
    state.game_directory = resolve_game_directory(main_window);
    show_dialog(IDD_REMOVE_ITEM, main_window, remove_item_proc, &state);
}
