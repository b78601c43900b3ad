#include "check_game.h"

#include "check/game_check.h"
#include "game_directory_prompt.h"
#include "text_viewer.h"

// Findings are long lines: a wider viewer, the report's first finding in view.
static const ViewerLayout CHECK_GAME_LAYOUT = {640, 400, 635, 380, false};

void open_check_game(HWND main_window)
{
    // An open viewer ignores the request, and the check may ask for the game directory: not for nothing.
    if (text_viewer_open()) return;
    const GameCheck check = check_game(resolve_game_directory(main_window));
    open_text_viewer(nullptr, "Check Game", game_check_text(check, "\r\n"), CHECK_GAME_LAYOUT, main_window);
}
