#include "about_dialog.h"

#include "model/maker.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"

#include <shellapi.h>

// What "Launch Site" writes into the e-mail and website labels for the rest of this opening.
static const char* const CREDIT_LEAD_IN = "Made for the Zone by";
static const char* const CREDIT_NAME = "the Orvandel team";

static void launch_site(HWND dialog)
{
    // Nothing to report if no browser starts: the credit shows all the same.
    ShellExecuteA(dialog, nullptr, MAKER_WEBSITE, "", nullptr, SW_SHOWNORMAL);
    SetDlgItemTextA(dialog, IDC_ABOUT_EMAIL, CREDIT_LEAD_IN);
    SetDlgItemTextA(dialog, IDC_ABOUT_WEBSITE, CREDIT_NAME);
}

// Escape's command 2 is ignored like every command but the two buttons.
static INT_PTR CALLBACK about_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        set_dialog_icons(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_LAUNCH_SITE) launch_site(dialog);
        if (LOWORD(wparam) == IDC_SEE_YOU_LATER) EndDialog(dialog, 0);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void open_about(HWND main_window)
{
    show_dialog(IDD_ABOUT, main_window, about_proc);
}
