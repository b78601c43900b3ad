/*
 * Wrappers for modal dialog creation and the dialog's DWLP_USER slot.
 */
#include "win32ui/dialogs.h"

void show_dialog(int id, HWND owner, DLGPROC procedure, LPARAM data)
{
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), owner, procedure, data);
}

void keep_dialog_data(HWND dialog, LPARAM data)
{
    // DWLP_USER is the slot dialog_data reads back.
    SetWindowLongPtrA(dialog, DWLP_USER, data);
}
