// The text viewer (dialog 141): one read-only text window, shown in one of two modes. Only one
// viewer is open at a time.
#pragma once

enum class ViewerMode { auto_debug, icon_list };

// Opens a viewer in mode, modal and without owner, and returns when it closes; does nothing while a
// viewer is already open.
void open_text_viewer(ViewerMode mode);
