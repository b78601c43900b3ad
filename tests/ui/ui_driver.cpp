/*
 * Drives the windows of other processes from the test process. start_program records each process
 * in started_programs, and stop_started_programs ends any still running and closes every handle.
 * wait_until is the polling loop under every wait here: finding a window, seeing it close, and
 * answering a message box. A window is found by enumerating top-level windows and matching owner
 * process, visibility, class and exact caption. Controls are read with wide messages and converted
 * to the ANSI code page, and every action is posted, never sent.
 */
#include "ui_driver.h"

// Holds copies of each RunningProgram handle until stop_started_programs closes them and clears
// the list.
static std::vector<RunningProgram> started_programs;

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // The condition is tried before the clock is checked, so a timeout of 0 still tests it
        // once.
        if (condition()) return true;
        // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps around.
        if (static_cast<int>(GetTickCount() - start) >= timeout_ms) return false;
        Sleep(20);
    }
}

bool start_program(const std::string& program, const std::string& working_directory, RunningProgram& out)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessA may write into the command line, so it needs a modifiable buffer; the quotes
    // keep a program path with blanks as one argument.
    std::string command_line = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        working_directory.c_str(), &startup, &info))
        return false;
    // Only the process handle is kept; the thread handle would otherwise leak.
    CloseHandle(info.hThread);
    out.process = info.hProcess;
    out.process_id = info.dwProcessId;
    started_programs.push_back(out);
    return true;
}

bool wait_for_exit(const RunningProgram& program, DWORD& exit_code, int timeout_ms)
{
    if (WaitForSingleObject(program.process, timeout_ms) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(program.process, &exit_code) != 0;
}

void stop_started_programs()
{
    for (const RunningProgram& program : started_programs) {
        // A zero-millisecond wait that times out means the process still runs; it is ended with
        // exit code 1, and the code waits up to 5 s before closing its handle.
        if (WaitForSingleObject(program.process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(program.process, 1);
            WaitForSingleObject(program.process, 5000);
        }
        CloseHandle(program.process);
    }
    started_programs.clear();
}

// Passed to match_window through EnumWindows' LPARAM; found stays nullptr until a window matches.
struct WindowSearch {
    DWORD process_id;
    const std::string* class_name;
    const std::string* caption;
    HWND found;
};

static std::string window_class(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

static std::string window_text(HWND window)
{
    int length = GetWindowTextLengthA(window);
    // One extra character leaves room for the terminating null; a failed copy of 0 characters
    // leaves an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

static BOOL CALLBACK match_window(HWND window, LPARAM lparam)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(lparam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning TRUE continues the enumeration; the FALSE below stops it at the first match in
    // enumeration order.
    if (owner != search.process_id || !IsWindowVisible(window)) return TRUE;
    if (window_class(window) != *search.class_name || window_text(window) != *search.caption) return TRUE;
    search.found = window;
    return FALSE;
}

HWND wait_for_window(const RunningProgram& program, const std::string& class_name, const std::string& caption,
                     int timeout_ms)
{
    WindowSearch search = {program.process_id, &class_name, &caption, nullptr};
    wait_until(
        [&] {
            // Re-enumerates on every poll, since the window may appear only after the program has
            // started.
            EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeout_ms);
    return search.found;
}

bool wait_for_window_closed(HWND window, int timeout_ms)
{
    return wait_until([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout_ms);
}

static std::string to_ansi(const std::wstring& wide)
{
    // A zero length would make WideCharToMultiByte fail, so empty input returns at once; the first
    // call below measures the size, and the second fills the buffer.
    if (wide.empty()) return std::string();
    int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size, nullptr, nullptr);
    return text;
}

std::string control_text(HWND dialog, int id)
{
    // GetWindowText does not ask a control of another process; WM_GETTEXT does.
    HWND control = GetDlgItem(dialog, id);
    // An id with no control gives an empty string.
    if (!control) return std::string();
    LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    // WM_GETTEXT's wParam counts the terminating null, so it is given the buffer of length plus
    // one.
    LRESULT copied = SendMessageW(control, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(&wide[0]));
    wide.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return to_ansi(wide);
}

void set_control_text(HWND dialog, int id, const std::string& text)
{
    SetDlgItemTextA(dialog, id, text.c_str());
}

static std::vector<std::string> read_items(HWND dialog, int id, UINT count_message, UINT length_message,
                                           UINT text_message)
{
    std::vector<std::string> items;
    HWND control = GetDlgItem(dialog, id);
    LRESULT count = SendMessageW(control, count_message, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageW(control, length_message, i, 0);
        // LB_ERR or CB_ERR (-1) for an item is treated as an empty item.
        if (length < 0) length = 0;
        std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
        LRESULT copied = SendMessageW(control, text_message, i, reinterpret_cast<LPARAM>(&wide[0]));
        wide.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        items.push_back(to_ansi(wide));
    }
    return items;
}

std::vector<std::string> list_box_items(HWND dialog, int id)
{
    return read_items(dialog, id, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> combo_box_items(HWND dialog, int id)
{
    return read_items(dialog, id, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

bool is_checked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_checked(HWND dialog, int id, bool checked)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void click_button(HWND dialog, int id)
{
    // lParam carries the button's handle, as a real BN_CLICKED notification does.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void choose_menu_item(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void close_window(HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void press_escape(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND target = window;
    // Falls back to window itself when the thread's focus cannot be read or nothing has the focus.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus) target = info.hwndFocus;
    press_escape_on(target);
}

void press_escape_on(HWND control)
{
    const UINT scan = MapVirtualKeyA(VK_ESCAPE, MAPVK_VK_TO_VSC);
    // lParam holds repeat count 1 and the scan code at bit 16; the key-up also sets bit 30 (key
    // was down) and bit 31 (release).
    PostMessageA(control, WM_KEYDOWN, VK_ESCAPE, 1 | (scan << 16));
    PostMessageA(control, WM_KEYUP, VK_ESCAPE, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

static BOOL CALLBACK find_text_static(HWND child, LPARAM lparam)
{
    // The first Static child with non-empty text wins; a Static without text is skipped.
    if (window_class(child) == "Static" && !window_text(child).empty()) {
        *reinterpret_cast<std::string*>(lparam) = window_text(child);
        return FALSE;
    }
    return TRUE;
}

std::string message_box_text(HWND box)
{
    std::string text;
    EnumChildWindows(box, find_text_static, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string answer_message_box(const RunningProgram& program, const std::string& title, int button_id, int timeout_ms)
{
    HWND box = wait_for_window(program, "#32770", title, timeout_ms);
    if (!box) return std::string();
    std::string text = message_box_text(box);
    click_button(box, button_id);
    // Waiting for the box to close keeps a later search with the same title from finding it again.
    wait_for_window_closed(box);
    return text;
}

std::string windows_path(const std::string& path)
{
    // Only a path starting with '/' is converted; for example, "/work/x" becomes "Z:/work/x" and
    // then "Z:\work\x".
    if (path.empty() || path[0] != '/') return path;
    std::string converted = "Z:" + path;
    for (char& c : converted)
        if (c == '/') c = '\\';
    return converted;
}
