// The editor's picture of the item's icon (control 1050) as the screen shows it, against the game's
// sheet decoded and drawn over black.
#include "editor_session.h"
#include "gamedata/game_directory.h"
#include "tests/unit/icon_sheets.h"

#include <windows.h>

namespace {

// The control's client area as the screen shows it: 4 bytes a pixel, blue first, rows from the top.
std::vector<uint8_t> screen_pixels(HWND control, SIZE& size)
{
    // The client rectangle always starts at 0,0, so its right and bottom are the width and height,
    // and ClientToScreen gives where that area sits on the screen for the copy below.
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    size = {client.right, client.bottom};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the DIB top-down, so row 0 of the buffer is the top row of the
    // control, which matches the row order expected_picture builds.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    // With 32 bits and BI_RGB, each pixel is blue, green, red and one spare byte, which is why the
    // buffer size below is width × height × 4.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(memory, bitmap);
    // This copies whatever the screen shows at the control's place, so a window covering the
    // editor would be captured too.
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
    // The pixels are copied out before the DIB section is deleted, because bits points into that
    // bitmap's memory.
    std::vector<uint8_t> pixels(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + size.cx * size.cy * 4);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The spare byte's content is not defined by the screen copy, and expected_picture leaves it
    // 0, so it is cleared to let the two buffers compare equal byte for byte.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;  // the unused byte
    return pixels;
}

// The cells of the sheet over black at the top-left of a picture of size, 1:1, as the game draws them.
std::vector<uint8_t> expected_picture(const std::string& sheet, const IconCells& cells, SIZE size)
{
    // Only the first rectangle cells_on_levels returns is used, and it is read from level 0, the
    // full-size image.
    const SheetLayout layout = layout_of(sheet);
    const PixelRect rect = cells_on_levels(layout, cells).front();
    const std::vector<uint8_t> icon = read_pixels(layout, sheet, 0, rect);
    // Zero-filled means black with a zero spare byte, which is what the control shows outside the
    // icon.
    std::vector<uint8_t> picture(size.cx * size.cy * 4, 0);
    // The loops stop at whichever is smaller, icon or control, so an icon larger than the control
    // is clipped at the right and bottom.
    for (uint32_t y = 0; y < rect.height && y < static_cast<uint32_t>(size.cy); ++y)
        for (uint32_t x = 0; x < rect.width && x < static_cast<uint32_t>(size.cx); ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const uint8_t* pixel = &icon[(y * rect.width + x) * 4];
                // The icon's bytes are red, green, blue, alpha; 2 − channel writes them in
                // blue-first order and multiplies by alpha over black with rounding, e.g. red 200
                // at alpha 128 gives (25600 + 127) / 255 = 100.
                picture[(y * size.cx + x) * 4 + 2 - channel] = static_cast<uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
            }
    return picture;
}

class icon_picture_ui_test : public EditorSession {
protected:
    const std::string sheet = sheet_file("player_dxt5.dds");

    HWND picture() const { return GetDlgItem(main_window, IDC_ICON_PICTURE); }
    // STM_GETIMAGE returns the bitmap handle the static control holds, so zero means no picture is
    // shown.
    bool shows_a_bitmap() const { return SendMessageA(picture(), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0; }

    // Each field change may make the editor redraw; tests wait for the result rather than assuming
    // it is immediate.
    void set_cells(const IconCells& cells)
    {
        set_control_text(main_window, IDC_GRID_WIDTH, std::to_string(cells.width));
        set_control_text(main_window, IDC_GRID_HEIGHT, std::to_string(cells.height));
        set_control_text(main_window, IDC_ICON_X, std::to_string(cells.column));
        set_control_text(main_window, IDC_ICON_Y, std::to_string(cells.row));
    }
};

TEST_F(icon_picture_ui_test, shows_the_cells_the_fields_name_as_the_game_draws_them)
{
    game.write(ICON_SHEET_DDS, sheet);
    start_editor();
    SIZE size{};
    // This first capture is only taken to learn the control's size; its pixels are discarded.
    screen_pixels(picture(), size);
    EXPECT_GE(size.cx, 150);
    EXPECT_GE(size.cy, 100);
    // Each row is column, row, width, height, matching the trace below; the last row reaches the
    // bottom of the sheet.
    const IconCells rows[] = {{3, 2, 1, 1}, {4, 5, 2, 1}, {6, 1, 1, 1}, {10, 18, 2, 2}};  // the last at the bottom
    for (const IconCells& cells : rows) {
        SCOPED_TRACE(std::to_string(cells.column) + ", " + std::to_string(cells.row));
        set_cells(cells);
        const std::vector<uint8_t> expected = expected_picture(sheet, cells, size);
        // The repaint after the field changes is asynchronous, so the capture is retried until it
        // matches or 2000 ms pass.
        EXPECT_TRUE(wait_until([&] { return screen_pixels(picture(), size) == expected; }, 2000));
    }
    // A column past the sheet's edge and a zero width both name no cells, so the control must end
    // up with no bitmap.
    for (const IconCells& nothing : {IconCells{20, 0, 1, 1}, IconCells{3, 2, 0, 1}}) {  // off the sheet, 0 wide
        set_cells(nothing);
        EXPECT_TRUE(wait_until([&] { return !shows_a_bitmap(); }, 2000));
    }
    // A zero timeout checks that no message box is open now rather than waiting for one.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Error", 0), nullptr) << "a box came";
    EXPECT_EQ(wait_for_window(editor, "#32770", "Dialog", 0), nullptr) << "the directory prompt came";
}

TEST_F(icon_picture_ui_test, shows_nothing_without_a_readable_sheet)
{
    // The file starts like a DDS header but holds no sheet, so reading it has to fail.
    game.write(ICON_SHEET_DDS, "DDS not a sheet");
    start_editor();
    // Absence cannot be polled for, so a fixed pause gives the editor time to have set a picture
    // if it were going to.
    Sleep(500);
    EXPECT_FALSE(shows_a_bitmap());
}

TEST_F(icon_picture_ui_test, pick_icon_writes_the_first_free_place_for_the_forms_size)
{
    game.write(ICON_SHEET_DDS, sheet);
    // wide_item occupies columns 0 to 2 of row 0, so for the form's 2 × 1 size the first free
    // place is column 3, row 0.
    game.write(SYSTEM_LTX, "[wide_item]\r\ninv_grid_x = 0\r\ninv_grid_y = 0\r\ninv_grid_width = 3\r\n");
    start_editor();
    set_cells({9, 9, 2, 1});

    HWND pick = open_dialog(IDM_PICK_ICON, "Pick Icon");
    ASSERT_NE(pick, nullptr);
    click_button(pick, IDC_FREE_PLACE);
    EXPECT_EQ(control_text(pick, IDC_PICK_PLACE), "Column 3, row 0: free.");
    click_button(pick, IDOK);
    EXPECT_TRUE(wait_for_window_closed(pick));
    EXPECT_EQ(control_text(main_window, IDC_ICON_X), "3");
    EXPECT_EQ(control_text(main_window, IDC_ICON_Y), "0");

    pick = open_dialog(IDM_PICK_ICON, "Pick Icon");
    ASSERT_NE(pick, nullptr);
    // Cancel must leave the main window's fields as the earlier OK set them.
    click_button(pick, IDCANCEL);  // changes nothing
    EXPECT_TRUE(wait_for_window_closed(pick));
    EXPECT_EQ(control_text(main_window, IDC_ICON_X), "3");
}

TEST_F(icon_picture_ui_test, pick_icon_without_a_sheet_says_so_and_offers_nothing)
{
    start_editor();
    HWND pick = open_dialog(IDM_PICK_ICON, "Pick Icon");
    ASSERT_NE(pick, nullptr);
    EXPECT_NE(control_text(pick, IDC_PICK_PLACE).find("could not be found or read"), std::string::npos);
    // Without a sheet, neither OK nor the free-place button can be used.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pick, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pick, IDC_FREE_PLACE)));
    click_button(pick, IDCANCEL);
}

}  // namespace
