#include "icon_picture.h"

#include "game_directory_prompt.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "image/icon_picture.h"
#include "resource.h"
#include "win32ui/dialog_text.h"
#include "win32ui/static_picture.h"

#include <optional>
#include <string>

namespace {

constexpr UINT PAUSE_MILLISECONDS = 200;
constexpr const char* SHEET_PROPERTY = "simmerlok.icon_sheet";

// The game's sheet as last read, kept by the main window: read again only when the game directory
// or the loose sheet's time or size changes.
struct KeptSheet {
    std::string game_directory;
    int64_t written = 0;
    uint64_t size = 0;
    std::string bytes;
    std::optional<SheetLayout> layout;
};

KeptSheet& kept_sheet(HWND window)
{
    auto* kept = static_cast<KeptSheet*>(GetPropA(window, SHEET_PROPERTY));
    if (!kept) {
        kept = new KeptSheet;
        SetPropA(window, SHEET_PROPERTY, kept);
    }
    return *kept;
}

// The game's sheet (loose, else its archives), or nothing when there is no readable one.
const KeptSheet* game_sheet(HWND window)
{
    KeptSheet& kept = kept_sheet(window);
    const std::string game_directory = known_game_directory();
    if (game_directory.empty()) return nullptr;
    int64_t written = 0;
    uint64_t size = 0;
    FileError error;
    if (const std::optional<std::string> loose = existing_game_path(game_directory, ICON_SHEET_DDS)) {
        last_write_time(*loose, written);
        file_size(*loose, size, error);
    }
    if (kept.game_directory != game_directory || kept.written != written || kept.size != size) {
        kept = {game_directory, written, size, {}, std::nullopt};
        GameFiles files = open_game_files(game_directory);
        std::optional<std::string> bytes;
        if (!read_game_file(files, ICON_SHEET_DDS, bytes) && bytes) {
            kept.bytes = std::move(*bytes);
            kept.layout = read_sheet_layout(kept.bytes);
        }
    }
    return kept.layout ? &kept : nullptr;
}

// A field's whole number; nothing when it is empty or not one.
std::optional<uint32_t> field_number(HWND window, int id)
{
    const std::string text = dialog_item_text(window, id, 16);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(text));
}

}  // namespace

void icon_fields_changed(HWND window)
{
    SetTimer(window, ICON_PICTURE_TIMER, PAUSE_MILLISECONDS, nullptr);
}

void update_icon_picture(HWND window)
{
    KillTimer(window, ICON_PICTURE_TIMER);
    HWND control = GetDlgItem(window, IDC_ICON_PICTURE);
    const std::optional<uint32_t> column = field_number(window, IDC_ICON_X), row = field_number(window, IDC_ICON_Y),
                                  width = field_number(window, IDC_GRID_WIDTH), height = field_number(window, IDC_GRID_HEIGHT);
    const KeptSheet* sheet = column && row && width && height ? game_sheet(window) : nullptr;
    const IconCells cells{column.value_or(0), row.value_or(0), width.value_or(0), height.value_or(0)};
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
    delete static_cast<KeptSheet*>(RemovePropA(window, SHEET_PROPERTY));
    show_static_picture(GetDlgItem(window, IDC_ICON_PICTURE), nullptr);
}
