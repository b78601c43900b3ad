// What every UI test of the editor starts from: the real simmerlok.exe started on a game session.
#pragma once

#include "editor/resource.h"
#include "game_session.h"

static const std::string EDITOR = windows_path(EDITOR_PROGRAM);

class EditorSession : public GameSession {
protected:
    RunningProgram editor;
    HWND main_window = nullptr;

    void start_editor()
    {
        ASSERT_TRUE(start_program(EDITOR, game.path(), editor));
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
};
