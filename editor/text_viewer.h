// The text viewer (dialog 141): one read-only text window with a caption and no buttons. Only one
// viewer is open at a time.
#pragma once

#include <windows.h>

#include <string>

// The viewer's sizes in pixels (the template's size only centres the window) and the part of the text
// in view when it opens.
struct ViewerLayout {
    int window_width, window_height;
    int text_width, text_height;
    bool end_in_view;  // the end of the text in view, scrolled there; else its top
};

// True while a viewer is open. A request to open another is ignored meanwhile, so a caller whose text
// takes work (or may ask for the game directory) looks here first.
bool text_viewer_open();

// Shows text in a viewer captioned title, modal over owner (nullptr: owned by no window, so the other
// windows stay usable), and returns when its close box closes it; does nothing while a viewer is
// already open. With centre_on, the viewer opens centred on that window, within the work area of its
// screen (made smaller where the screen is), and with nothing of its text selected.
void open_text_viewer(HWND owner, const char* title, const std::string& text, const ViewerLayout& layout,
                      HWND centre_on = nullptr);
