// An exported pair installed as a player does it, for the tests that only need the outcome.
#pragma once

#include "installer/resource.h"
#include "ui_driver.h"

// Starts installer_path in directory (the folder holding its package), presses "Install", answers
// the box titled title (waiting up to timeout_ms) and closes the installer. The box's text, or empty
// when none came.
inline std::string install_pair(const std::string& installer_path, const std::string& directory,
                                const std::string& title = "Success", int timeout_ms = UI_TIMEOUT_MS)
{
    RunningProgram installer;
    if (!start_program(installer_path, directory, installer)) {
        ADD_FAILURE() << "cannot start " << installer_path;
        return "";
    }
    HWND window = wait_for_window(installer, "#32770", "S.T.A.L.K.E.R Installer");
    if (!window) {
        ADD_FAILURE() << "no installer window";
        return "";
    }
    click_button(window, IDC_INSTALL);
    const std::string text = answer_message_box(installer, title, IDOK, timeout_ms);
    close_window(window);
    DWORD exit_code = 0;
    EXPECT_TRUE(wait_for_exit(installer, exit_code)) << "the installer did not end";
    return text;
}
