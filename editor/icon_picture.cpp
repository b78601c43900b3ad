/*
 * Keeps the game's icon sheet for each window and draws the cells named by the four icon fields
 * into the picture control. Each edit only restarts a short timer. When it fires,
 * update_icon_picture reads the fields and asks kept_game_sheet for the sheet, which is read again
 * only when its key changes, then shows the scaled cells or nothing.
 */
#include "icon_picture.h"

#include "game_directory_prompt.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "image/icon_picture.h"
#include "resource.h"
#include "win32ui/dialog_text.h"
#include "win32ui/dialogs.h"
#include "win32ui/static_picture.h"

#include <optional>
#include <string>

namespace {

constexpr UINT PAUSE_MILLISECONDS = 200;
constexpr const char* SHEET_PROPERTY = "simmerlok.icon_sheet";

}  // namespace

const GameSheet* kept_game_sheet(HWND window)
{
    GameSheet& kept = window_state<GameSheet>(window, SHEET_PROPERTY);
    const GameDirectory game_directory = known_game_directory(window);
    if (game_directory.path().empty()) return nullptr;
    int64_t written = 0;
    uint64_t size = 0;
    FileError error;
    // When no loose sheet is found, written and size stay 0, so a sheet from the archives is read
    // again only when the game directory changes.
    if (const std::optional<std::string> loose = game_directory.file_in_existing_directory(ICON_SHEET_DDS)) {
        last_write_time(*loose, written);
        file_size(*loose, size, error);
    }
    // A failed read is remembered too: the key is stored with no layout, so nothing is retried
    // until the directory, time or size changes.
    if (kept.game_directory != game_directory.path() || kept.written != written || kept.size != size) {
        kept = {game_directory.path(), written, size, {}, std::nullopt};
        GameFiles files = open_game_files(game_directory);
        std::optional<std::string> bytes;
        // The bytes are kept only when read_game_file returns false and has filled bytes.
        if (!read_game_file(files, ICON_SHEET_DDS, bytes) && bytes) {
            kept.bytes = std::move(*bytes);
            kept.layout = read_sheet_layout(kept.bytes);
        }
    }
    return kept.layout ? &kept : nullptr;
}

std::optional<uint32_t> icon_field(HWND window, int id)
{
    const std::string text = dialog_item_text(window, id, 16);
    // Nine digits at most keep the value below 2^32, so stoul cannot throw or wrap: "0012" gives
    // 12, while "4294967295" and "12a" give nothing.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(text));
}

void icon_fields_changed(HWND window)
{
    // SetTimer with the same id restarts the 200 ms wait, so each keystroke pushes the redraw
    // back.
    SetTimer(window, ICON_PICTURE_TIMER, PAUSE_MILLISECONDS, nullptr);
}

void update_icon_picture(HWND window)
{
    // Killing the timer here makes each pause draw once.
    KillTimer(window, ICON_PICTURE_TIMER);
    HWND control = GetDlgItem(window, IDC_ICON_PICTURE);
    const std::optional<uint32_t> column = icon_field(window, IDC_ICON_X), row = icon_field(window, IDC_ICON_Y),
                                  width = icon_field(window, IDC_GRID_WIDTH), height = icon_field(window, IDC_GRID_HEIGHT);
    const GameSheet* sheet = column && row && width && height ? kept_game_sheet(window) : nullptr;
    const IconCells cells{column.value_or(0), row.value_or(0), width.value_or(0), height.value_or(0)};
    // The zero fallbacks are never drawn: without all four fields there is no sheet, and the
    // function returns here.
    if (!sheet || !cells_on_sheet(*sheet->layout, cells)) {
        show_static_picture(control, nullptr);
        return;
    }
    const SIZE size = static_picture_size(control);
    const std::vector<uint8_t> picture = icon_picture(*sheet->layout, sheet->bytes, cells, static_cast<uint32_t>(size.cx),
                                                      static_cast<uint32_t>(size.cy));
    show_static_picture(control, &picture);
}

void forget_icon_picture(HWND window)
{
    KillTimer(window, ICON_PICTURE_TIMER);
    forget_window_state<GameSheet>(window, SHEET_PROPERTY);
    show_static_picture(GetDlgItem(window, IDC_ICON_PICTURE), nullptr);
}
