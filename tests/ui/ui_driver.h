// A small driver that works the real programs' windows under Wine (or Windows) as a player does:
// start a program, find its windows, read and set controls, click, answer message boxes, press keys.
// Every wait polls with a timeout; nothing here knows about a particular program.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Wine on two busy cores is slow: waits for something that should happen use this much time.
constexpr int UI_TIMEOUT_MS = 10000;
// Waits for something that should NOT happen (a window that must not appear) use this much.
constexpr int UI_ABSENCE_MS = 800;

struct RunningProgram {
    HANDLE process = nullptr;
    DWORD process_id = 0;
};

// Polls condition every few milliseconds until it holds or timeout_ms pass; true when it held.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = UI_TIMEOUT_MS);

// Starts program (a Windows path) with working_directory as its current directory; the driver
// remembers it so that stop_started_programs can end it. False when it cannot be started.
bool start_program(const std::string& program, const std::string& working_directory, RunningProgram& out);

// Waits for the process to end; true with its exit code when it did within the timeout.
bool wait_for_exit(const RunningProgram& program, DWORD& exit_code, int timeout_ms = UI_TIMEOUT_MS);

// Ends every program started through start_program that still runs.
void stop_started_programs();

// The first visible top-level window of the process with this class ("#32770" for dialogs and
// message boxes) and exact caption, waiting up to timeout_ms; nullptr when none appeared.
HWND wait_for_window(const RunningProgram& program, const std::string& class_name, const std::string& caption,
                     int timeout_ms = UI_TIMEOUT_MS);

// True once the window is hidden or gone (a closing dialog is hidden at once, destroyed later).
bool wait_for_window_closed(HWND window, int timeout_ms = UI_TIMEOUT_MS);

// Text of a control (an edit field, a combo box's field, a button), read across processes.
std::string control_text(HWND dialog, int id);
void set_control_text(HWND dialog, int id, const std::string& text);

// Items of a list box or of a combo box's list, read with the wide messages and converted to the
// ANSI code page (the ANSI messages give only the first character across processes under Wine).
std::vector<std::string> list_box_items(HWND dialog, int id);
std::vector<std::string> combo_box_items(HWND dialog, int id);

// Check box state (BST_CHECKED or BST_UNCHECKED) and setting it.
bool is_checked(HWND dialog, int id);
void set_checked(HWND dialog, int id, bool checked);

// Posts WM_COMMAND for a button (with its window, as a click sends) or a menu item (id only). Posted,
// never sent: the command may open a modal window, which would block a sent message.
void click_button(HWND dialog, int id);
void choose_menu_item(HWND window, int id);

// Posts WM_CLOSE, as the close box does.
void close_window(HWND window);

// Presses and releases Escape on the control that has the focus in window's thread, so that the
// dialog manager turns it into command 2 as it does for a player.
void press_escape(HWND window);

// Presses and releases Escape on control, as when it has the focus.
void press_escape_on(HWND control);

// The text of a message box (its Static child that carries text).
std::string message_box_text(HWND box);

// Waits up to timeout_ms for a message box with this title, reads its text and answers it with
// button_id (IDOK, IDCANCEL). Empty text when no box appeared. The box is gone when this returns.
std::string answer_message_box(const RunningProgram& program, const std::string& title, int button_id = IDOK,
                               int timeout_ms = UI_TIMEOUT_MS);

// A path of the build machine as a Windows program sees it: a Unix path ("/work/x") becomes the same
// path on Wine's Z: drive ("Z:\work\x"); any other path is returned unchanged.
std::string windows_path(const std::string& path);

// Ends whatever a failed test left running.
class UiTest : public testing::Test {
protected:
    void TearDown() override { stop_started_programs(); }
};
