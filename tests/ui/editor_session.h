// What every UI test of the editor starts from: the real simmerlok.exe started on a game session.
#pragma once

#include "editor/resource.h"
#include "game_session.h"

static const std::string EDITOR = windows_path(EDITOR_PROGRAM);
// The editor's test build, which honours the test-only stop of a commit (tests/unit/commit_stop.h).
static const std::string STOPPABLE_EDITOR = windows_path(STOPPABLE_EDITOR_PROGRAM);

// The file name field of Wine's Open and Save dialogs (their OK button is IDOK).
constexpr int FILE_NAME_FIELD = 1148;

class EditorSession : public GameSession {
protected:
    RunningProgram editor;
    HWND main_window = nullptr;

    void start_editor(const std::string& program = EDITOR)
    {
        ASSERT_TRUE(start_program(program, game.path(), editor));
        main_window = wait_for_window(editor, "#32770", "Simmerlok");
        ASSERT_NE(main_window, nullptr) << "no main window";
    }

    // Chooses the main window's command and returns the dialog it opens, titled caption.
    HWND open_dialog(int command, const char* caption)
    {
        choose_menu_item(main_window, command);
        HWND dialog = wait_for_window(editor, "#32770", caption);
        EXPECT_NE(dialog, nullptr) << "no " << caption << " dialog";
        return dialog;
    }

    // Types path into the editor's Open or Save dialog titled caption and presses OK; an empty path
    // cancels the dialog instead.
    void answer_file_dialog(const char* caption, const std::string& path)
    {
        HWND dialog = wait_for_window(editor, "#32770", caption);
        ASSERT_NE(dialog, nullptr) << "no " << caption << " dialog";
        if (path.empty()) {
            click_button(dialog, IDCANCEL);
        } else {
            set_control_text(dialog, FILE_NAME_FIELD, path);
            click_button(dialog, IDOK);
        }
        EXPECT_TRUE(wait_for_window_closed(dialog));
    }

    // Chooses the main window's command and answers the file dialog it opens with path.
    void choose_file(int command, const char* caption, const std::string& path)
    {
        choose_menu_item(main_window, command);
        answer_file_dialog(caption, path);
    }
};
