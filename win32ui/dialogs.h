// Running the program's dialog templates, and the data a dialog procedure is handed.
#pragma once

#include <windows.h>

// Runs the running program's dialog template id modally over owner (nullptr: owned by no window, so
// the program's other windows stay usable) with procedure, and returns when it ends. data reaches the
// procedure as the lparam of WM_INITDIALOG, where keep_dialog_data stores it.
void show_dialog(int id, HWND owner, DLGPROC procedure, LPARAM data = 0);

// show_dialog with a pointer to the caller's data, which must outlive the dialog.
template <typename Data>
void show_dialog(int id, HWND owner, DLGPROC procedure, Data* data)
{
    show_dialog(id, owner, procedure, reinterpret_cast<LPARAM>(data));
}

// Called on WM_INITDIALOG with its lparam: the dialog's data from then on.
void keep_dialog_data(HWND dialog, LPARAM data);

// The pointer keep_dialog_data stored, as the type show_dialog was given (a struct's pointer, a window
// handle); nullptr for the messages a dialog receives before WM_INITDIALOG.
template <typename DataPointer>
DataPointer dialog_data(HWND dialog)
{
    return reinterpret_cast<DataPointer>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// State a window keeps for as long as it lives, under name (a window property): made on first use,
// freed by forget_window_state at WM_DESTROY.
template <typename State>
State& window_state(HWND window, const char* name)
{
    auto* state = static_cast<State*>(GetPropA(window, name));
    if (!state) {
        state = new State;
        SetPropA(window, name, state);
    }
    return *state;
}

template <typename State>
void forget_window_state(HWND window, const char* name)
{
    delete static_cast<State*>(RemovePropA(window, name));
}
