// Opens the windows a player sees first and saves a picture of each (24-bit BMP) into the folder given
// as the first argument: the editor's main window, Cook Options, Export Options and About, and the
// installer window over a package of the editor's initial bread, with its icon on a sheet of the game
// and of the package. scripts/screenshots.sh runs it under Xvfb and turns the pictures into PNG files
// for docs/.
#include "editor/resource.h"
#include "gamedata/game_directory.h"
#include "package/package_format.h"
#include "platform/little_endian.h"
#include "tests/unit/test_support.h"
#include "ui_driver.h"

#include <cmath>
#include <cstdio>
#include <string>

// An icon sheet of 1024 x 1024 pixels, uncompressed, transparent but for a loaf of bread drawn on
// the initial item's cell (column 11, row 9), so that the pictures show the icon as the windows do.
static std::string bread_icon_sheet()
{
    constexpr uint32_t SIDE = 1024;
    std::string sheet(128 + SIDE * SIDE * 4, '\0');
    sheet.replace(0, 4, "DDS ");
    put_u32_le(sheet, 4, 124);
    put_u32_le(sheet, 8, 0x100F);  // caps, height, width, pitch, pixel format
    put_u32_le(sheet, 12, SIDE);
    put_u32_le(sheet, 16, SIDE);
    put_u32_le(sheet, 20, SIDE * 4);
    put_u32_le(sheet, 76, 32);
    put_u32_le(sheet, 80, 0x41);  // RGB with alpha
    put_u32_le(sheet, 88, 32);
    put_u32_le(sheet, 92, 0x00FF0000);
    put_u32_le(sheet, 96, 0x0000FF00);
    put_u32_le(sheet, 100, 0x000000FF);
    put_u32_le(sheet, 104, 0xFF000000);
    put_u32_le(sheet, 108, 0x1000);
    for (int y = 450; y < 500; ++y)
        for (int x = 550; x < 600; ++x) {
            const double across = (x - 575) / 21.0, down = (y - 477) / 13.0;
            if (across * across + down * down > 1) continue;
            const bool scored = std::fmod(x - y * 0.6 + 200, 9.0) < 1.5 && down < 0.2;  // cuts across the crust
            const int light = static_cast<int>(40 * (1 - down)) - (scored ? 45 : 0);
            char* pixel = &sheet[128 + (static_cast<size_t>(y) * SIDE + x) * 4];
            pixel[0] = static_cast<char>(40 + light / 3);  // blue, green, red, alpha
            pixel[1] = static_cast<char>(95 + light);
            pixel[2] = static_cast<char>(150 + light);
            pixel[3] = static_cast<char>(255);
        }
    return sheet;
}

// The window as it shows on the screen, with its frame and caption.
static bool save_window_picture(HWND window, const std::string& path)
{
    Sleep(500);  // let it paint
    RECT rect;
    if (!GetWindowRect(window, &rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // rows bottom-up, as a BMP file keeps them
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != 0;
    GdiFlush();

    const DWORD image_size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + image_size;
    bool written = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                  std::fwrite(bits, image_size, 1, out) == 1;
        written = std::fclose(out) == 0 && written;
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied && written;
}

// Saves the editor dialog that command opens, then closes it.
static bool picture_of_dialog(const RunningProgram& editor, HWND main_window, int command, const char* caption,
                              const std::string& path)
{
    choose_menu_item(main_window, command);
    HWND dialog = wait_for_window(editor, "#32770", caption);
    if (dialog == nullptr || !save_window_picture(dialog, path)) return false;
    close_window(dialog);
    return wait_for_window_closed(dialog);
}

static bool tour_editor(const std::string& game, const std::string& out)
{
    RunningProgram editor;
    if (!start_program(windows_path(EDITOR_PROGRAM), game, editor)) return false;
    HWND main_window = wait_for_window(editor, "#32770", "Simmerlok");
    return main_window != nullptr && save_window_picture(main_window, out + "\\main-window.bmp") &&
           picture_of_dialog(editor, main_window, IDC_COOK, "Cook Options", out + "\\cook-options.bmp") &&
           picture_of_dialog(editor, main_window, IDC_EXPORT, "Export Options", out + "\\export-options.bmp") &&
           picture_of_dialog(editor, main_window, IDM_ABOUT, "About", out + "\\about.bmp");
}

// The installer beside a package of the editor's initial item, as Export leaves them.
static bool tour_installer(const TempDirectory& pair, const std::string& out)
{
    FoodItem bread;
    bread.name = "Bread";
    bread.cost = "40";
    bread.grid_width = bread.grid_height = "1";
    bread.icon_x = "11", bread.icon_y = "9";
    const std::string sheet = bread_icon_sheet();
    std::string package = build_package(bread, "Orvandel", "simmerlok.example.org", "player", {nullptr, nullptr, &sheet});
    scramble_package(package);
    pair.write("\\Bread.zpk", package);
    const std::string installer = pair.file("\\Bread.exe");
    if (!CopyFileA(windows_path(INSTALLER_PROGRAM).c_str(), installer.c_str(), FALSE)) return false;
    RunningProgram running;
    if (!start_program(installer, pair.path(), running)) return false;
    HWND window = wait_for_window(running, "#32770", "S.T.A.L.K.E.R Installer");
    return window != nullptr && save_window_picture(window, out + "\\installer-window.bmp");
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_tour <output folder>\n");
        return 2;
    }
    const std::string out = windows_path(argv[1]);
    TempDirectory game, pair;
    set_registry_install_path(game.path());
    game.write(ICON_SHEET_DDS, bread_icon_sheet());
    const bool done = tour_editor(game.path(), out) && tour_installer(pair, out);
    stop_started_programs();
    set_registry_install_path("");
    if (!done) std::fprintf(stderr, "a window did not appear or could not be saved\n");
    return done ? 0 : 1;
}
