/*
 * Lets the user pick where the form's icon goes on the game's icon sheet. open_pick_icon gathers
 * an IconPick on its stack: the kept sheet, the icon's size in cells from the grid fields, and the
 * cells items already use. It runs the dialog modally, so the pointer the procedure keeps outlives
 * the dialog. At WM_INITDIALOG the sheet is drawn once into a buffer that fits the dialog's area.
 * Mouse moves set the hover cell and clicks set the chosen one, and OK writes the chosen column
 * and row into the main window's icon fields.
 */
#include "pick_icon_dialog.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_file_reader.h"
#include "gamedata/used_icon_cells.h"
#include "icon_picture.h"
#include "image/icon_cells.h"
#include "resource.h"
#include "win32ui/dialog_icons.h"
#include "win32ui/dialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The dialog's state: the sheet drawn to fit its area, the used cells, the icon's size and place.
struct IconPick {
    HWND main_window = nullptr;
    const GameSheet* sheet = nullptr;
    UsedIconCells used;
    // Never below 1: open_pick_icon clamps both.
    uint32_t width = 1, height = 1;  // the form's icon, in cells
    // Top-left cells as column and row: hover follows the mouse, chosen follows the last click or
    // Free Place.
    std::optional<std::pair<uint32_t, uint32_t>> hover, chosen;
    RECT area{};        // where the sheet is drawn, in the dialog's client pixels
    double scale = 1;   // drawn pixels per sheet pixel
    std::vector<uint8_t> drawn;  // the sheet over black, used cells shaded, area-sized BGRA rows
};

// The sheet scaled to fit the area (proportions kept), each pixel the nearest, colour times alpha
// over black, used cells tinted red.
void draw_sheet(IconPick& pick)
{
    const SheetLayout& layout = *pick.sheet->layout;
    const uint32_t area_width = pick.area.right - pick.area.left, area_height = pick.area.bottom - pick.area.top;
    // The smaller ratio keeps proportions: a 1024×512 sheet in a 600×400 area gives 0.586, drawing
    // 600×300 and leaving the rows below black.
    pick.scale = std::min(static_cast<double>(area_width) / layout.width, static_cast<double>(area_height) / layout.height);
    const std::vector<uint8_t> sheet = read_pixels(layout, pick.sheet->bytes, 0, {0, 0, layout.width, layout.height});
    pick.drawn.assign(static_cast<size_t>(area_width) * area_height * 4, 0);
    for (uint32_t y = 0; y < area_height; ++y)
        for (uint32_t x = 0; x < area_width; ++x) {
            const uint32_t from_x = static_cast<uint32_t>(x / pick.scale), from_y = static_cast<uint32_t>(y / pick.scale);
            // Past the sheet's edge the zeroed buffer stays black.
            if (from_x >= layout.width || from_y >= layout.height) continue;
            const uint8_t* pixel = &sheet[(static_cast<size_t>(from_y) * layout.width + from_x) * 4];
            uint8_t* to = &pick.drawn[(static_cast<size_t>(y) * area_width + x) * 4];
            // Sheet pixels come as RGBA and drawn rows are BGRA, so channel 0 lands in byte 2,
            // each channel multiplied by alpha over 255.
            for (int channel = 0; channel < 3; ++channel) to[2 - channel] = static_cast<uint8_t>(pixel[channel] * pixel[3] / 255);
            // Cells are found from sheet pixels, so the tint follows cell edges whatever the
            // scale.
            const uint32_t column = from_x / CELL_PIXELS, row = from_y / CELL_PIXELS;
            if (column < pick.used.columns && row < pick.used.rows && pick.used.user(column, row))
                to[2] = static_cast<uint8_t>(std::min(255, to[2] / 2 + 110)), to[1] /= 2, to[0] /= 2;
        }
}

// The cell under a point of the dialog's client area; nothing outside the sheet.
std::optional<std::pair<uint32_t, uint32_t>> cell_at(const IconPick& pick, POINT point)
{
    // PtInRect leaves out the right and bottom edges; the column and row check below also rejects
    // points in the black margin the scale leaves.
    if (!PtInRect(&pick.area, point)) return std::nullopt;
    const uint32_t column = static_cast<uint32_t>((point.x - pick.area.left) / pick.scale / CELL_PIXELS);
    const uint32_t row = static_cast<uint32_t>((point.y - pick.area.top) / pick.scale / CELL_PIXELS);
    if (column >= pick.used.columns || row >= pick.used.rows) return std::nullopt;
    return std::make_pair(column, row);
}

// The place in words: free, or whose cells it covers.
void say_place(HWND dialog, const IconPick& pick)
{
    std::string text = "Click a place for the icon, or press Free Place.";
    if (pick.chosen) {
        const auto [column, row] = *pick.chosen;
        text = "Column " + std::to_string(column) + ", row " + std::to_string(row) + ": ";
        // user_of_cells is asked about the icon's full width and height from the chosen cell.
        const std::string* user = user_of_cells(pick.used, column, row, pick.width, pick.height);
        text += user ? "these cells show '" + *user + "'." : "free.";
        // A choice can overrun the sheet, since a click only needs its top-left cell on it.
        if (column + pick.width > pick.used.columns || row + pick.height > pick.used.rows) text += " It runs off the sheet.";
    }
    SetDlgItemTextA(dialog, IDC_PICK_PLACE, text.c_str());
}

RECT cells_rect(const IconPick& pick, std::pair<uint32_t, uint32_t> cell)
{
    const double cell_size = CELL_PIXELS * pick.scale;
    return {pick.area.left + static_cast<LONG>(cell.first * cell_size), pick.area.top + static_cast<LONG>(cell.second * cell_size),
            pick.area.left + static_cast<LONG>((cell.first + pick.width) * cell_size),
            pick.area.top + static_cast<LONG>((cell.second + pick.height) * cell_size)};
}

void paint(HWND dialog, IconPick& pick)
{
    PAINTSTRUCT paint_info;
    HDC dc = BeginPaint(dialog, &paint_info);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pick.area.right - pick.area.left;
    // A negative height makes the DIB top-down, matching drawn's first row at the top.
    info.bmiHeader.biHeight = -(pick.area.bottom - pick.area.top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, pick.area.left, pick.area.top, info.bmiHeader.biWidth, -info.bmiHeader.biHeight, 0, 0, 0,
                      -info.bmiHeader.biHeight, pick.drawn.data(), &info, DIB_RGB_COLORS);
    // Chosen is framed after hover, so green wins where both fall on the same cells.
    for (const auto& [place, colour] : {std::make_pair(pick.hover, RGB(255, 255, 0)), std::make_pair(pick.chosen, RGB(0, 255, 0))}) {
        if (!place) continue;
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT frame = cells_rect(pick, *place);
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
    }
    EndPaint(dialog, &paint_info);
}

INT_PTR CALLBACK pick_icon_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    IconPick* pick = dialog_data<IconPick*>(dialog);
    switch (message) {
    case WM_INITDIALOG: {
        keep_dialog_data(dialog, lparam);
        set_dialog_icons(dialog);
        pick = reinterpret_cast<IconPick*>(lparam);
        // 300 by 200 dialog units from (5,5), mapped to pixels so the area scales with the
        // dialog's font.
        RECT area{5, 5, 305, 205};  // dialog units
        MapDialogRect(dialog, &area);
        pick->area = area;
        // Without a sheet only Cancel is left, and paint and mouse messages do nothing.
        if (!pick->sheet) {
            SetDlgItemTextA(dialog, IDC_PICK_PLACE,
                            "The game's icon sheet (ui_icon_equipment.dds) could not be found or read: there is nothing to pick from.");
            EnableWindow(GetDlgItem(dialog, IDC_FREE_PLACE), FALSE);
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            return TRUE;
        }
        draw_sheet(*pick);
        say_place(dialog, *pick);
        return TRUE;
    }
    case WM_PAINT:
        // FALSE lets the dialog's default painting run.
        if (!pick || !pick->sheet) return FALSE;
        paint(dialog, *pick);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        if (pick && pick->sheet) {
            // The coordinates are signed 16-bit values, so they go through short before widening.
            const auto cell = cell_at(*pick, {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
            (message == WM_MOUSEMOVE ? pick->hover : pick->chosen) = cell;
            if (message == WM_LBUTTONDOWN) say_place(dialog, *pick);
            // FALSE skips erasing, since the bitmap covers the whole area.
            InvalidateRect(dialog, &pick->area, FALSE);
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_FREE_PLACE:
            if (pick->sheet) {
                // With no free place left, chosen becomes empty, which clears any earlier choice.
                pick->chosen = first_free_place(pick->used, pick->width, pick->height);
                if (!pick->chosen)
                    SetDlgItemTextA(dialog, IDC_PICK_PLACE, "No free place of this size is left on the game's icon sheet.");
                else
                    say_place(dialog, *pick);
                InvalidateRect(dialog, &pick->area, FALSE);
            }
            return TRUE;
        case IDOK:
            if (pick->chosen) {
                // Setting these fields sends EN_CHANGE to the main window, which redraws its icon
                // picture after the pause.
                SetDlgItemTextA(pick->main_window, IDC_ICON_X, std::to_string(pick->chosen->first).c_str());
                SetDlgItemTextA(pick->main_window, IDC_ICON_Y, std::to_string(pick->chosen->second).c_str());
            }
            // OK without a choice closes and leaves the fields as they were.
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void open_pick_icon(HWND main_window)
{
    IconPick pick;
    pick.main_window = main_window;
    pick.sheet = kept_game_sheet(main_window);
    // Empty, invalid or zero sizes become 1.
    pick.width = std::max<uint32_t>(1, icon_field(main_window, IDC_GRID_WIDTH).value_or(1));
    pick.height = std::max<uint32_t>(1, icon_field(main_window, IDC_GRID_HEIGHT).value_or(1));
    if (pick.sheet) {
        std::optional<FileFailure> unreadable;
        const GameFileReader files = game_file_reader(pick.sheet->game_directory, unreadable);
        // Integer division leaves a partial last column or row out of the used grid.
        pick.used = used_icon_cells(files, pick.sheet->layout->width / CELL_PIXELS, pick.sheet->layout->height / CELL_PIXELS);
    }
    show_dialog(IDD_PICK_ICON, main_window, pick_icon_proc, &pick);
}
