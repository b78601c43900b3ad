// The main window's picture of the item's icon (control IDC_ICON_PICTURE): the cells the four icon
// fields name on the game's sheet, as the game draws them. It follows the fields shortly after they
// change and never raises a box: without a game directory, a readable sheet or cells on it, it shows
// no picture.
#pragma once

#include "image/dds_sheet.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// The game's sheet as the main window keeps it: read again only when the game directory or the loose
// sheet's time or size changes.
struct GameSheet {
    std::string game_directory;
    int64_t written = 0;
    uint64_t size = 0;
    std::string bytes;
    std::optional<SheetLayout> layout;
};

// The game's sheet (loose, else its archives) as window keeps it; nullptr without a game directory
// or a readable sheet.
const GameSheet* kept_game_sheet(HWND window);

// One of the four icon fields of window as a whole number; nothing when it is empty or not one.
std::optional<uint32_t> icon_field(HWND window, int id);

// A field of the four changed: the picture follows once typing pauses.
void icon_fields_changed(HWND window);

// Draws the picture now (also at start), and stops the pause's timer.
void update_icon_picture(HWND window);

// The timer that update_icon_picture answers (WM_TIMER's id).
constexpr UINT_PTR ICON_PICTURE_TIMER = 1050;

// Frees what the picture keeps (the sheet last read); at WM_DESTROY.
void forget_icon_picture(HWND window);
