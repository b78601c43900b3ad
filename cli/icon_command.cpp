// icon: an item's cells of an icon sheet (a DDS file, or the game's sheet) written as a PNG;
// icon-place: the first free place of an icon's size on the game's sheet.
#include "cli.h"
#include "commands.h"

#include "gamedata/file_failure.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_file_reader.h"
#include "gamedata/game_files.h"
#include "gamedata/used_icon_cells.h"
#include "image/icon_cells.h"
#include "image/png_image.h"

namespace {

// A whole number of at most nine digits.
std::optional<uint32_t> cell_number(const std::string& text)
{
    // At most nine digits keep the value below 10^9, so stoul cannot throw and the cast to
    // uint32_t cannot truncate; signs, spaces and an empty text are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<uint32_t>(std::stoul(text));
}

// "WxH" in cells.
std::optional<std::pair<uint32_t, uint32_t>> size_of(const std::string& size)
{
    // Only the first lowercase x splits the text, so in "2x1x1" the height "1x1" fails the digit
    // check. A zero width or height passes here; icon-place refuses it itself.
    const size_t by = size.find('x');
    if (by == std::string::npos) return std::nullopt;
    const std::optional<uint32_t> width = cell_number(size.substr(0, by)), height = cell_number(size.substr(by + 1));
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

// The cells of the command line: COLUMN ROW and --size WxH (1x1 without it).
std::optional<IconCells> cells_of(const CommandLine& line)
{
    const std::optional<uint32_t> column = cell_number(line.positional[0]), row = cell_number(line.positional[1]);
    // Without --size the icon is one cell, as if "1x1" had been given.
    const auto size = size_of(line.option("--size").value_or("1x1"));
    if (!column || !row || !size) return std::nullopt;
    return IconCells{*column, *row, size->first, size->second};
}

// The sheet's bytes and what to call it: the file of --sheet, else the game's sheet where the game
// reads it (loose, else its archives).
bool read_sheet(const CommandLine& line, std::string& bytes, std::string& name, std::ostream& err)
{
    // --sheet takes precedence; icon_command has already refused a line that gives both --sheet
    // and --game.
    if (const std::optional<std::string> path = line.option("--sheet")) {
        name = *path;
        FileError error;
        if (read_file(*path, bytes, error)) return true;
        err << could_not_be("read", read_failure(*path, error)) << "\n";
        return false;
    }
    const std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return false;
    // name is the sheet's path under the game directory even when its bytes come from an archive,
    // and it serves only the messages.
    name = game_directory->file(ICON_SHEET_DDS);
    GameFiles game = open_game_files(*game_directory);
    std::optional<std::string> found;
    // A read failure and an absent file are told apart: a failure means the sheet could not be
    // read, while an empty found means the game has no sheet anywhere.
    if (std::optional<FileFailure> failure = read_game_file(game, ICON_SHEET_DDS, found)) {
        err << could_not_be("read", *failure) << "\n";
        return false;
    }
    if (found) {
        bytes = std::move(*found);
        return true;
    }
    err << "The game has no icon sheet: '" << name << "' is neither in its folders nor in its archives.\n";
    return false;
}

}  // namespace

int icon_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string> png_path = line.option("--out");
    const std::optional<IconCells> cells = cells_of(line);
    // The whole command line is validated before any file is read, so a usage error (status 2)
    // never touches the sheet.
    if (!png_path || !cells || (line.option("--sheet") && line.option("--game"))) {
        err << "simmerlok-cli icon: give COLUMN and ROW as whole numbers, --size as WxH, --out FILE.png and at "
               "most one of --sheet and --game\n";
        return EXIT_USAGE;
    }
    std::string sheet, name;
    if (!read_sheet(line, sheet, name, err)) return EXIT_REFUSED;
    // The layout must be parsed before any cell can be checked, since the cell bounds come from
    // it.
    const std::optional<SheetLayout> layout = read_sheet_layout(sheet);
    if (!layout) {
        err << "'" << name << "' is " << NOT_A_READABLE_SHEET << " (DXT1, DXT3, DXT5 or uncompressed DDS).\n";
        return EXIT_REFUSED;
    }
    // Checking the cells against the layout before reading any pixel means nothing is written for
    // cells past the sheet's edge; the message gives the sheet's size in pixels so the user can
    // see which cells exist.
    if (!cells_on_sheet(*layout, *cells)) {
        err << "The icon (column " << cells->column << ", row " << cells->row << ", " << cells->width << " x "
            << cells->height << " cells) lies outside the icon sheet of " << layout->width << " x " << layout->height
            << " pixels. Nothing was written.\n";
        return EXIT_REFUSED;
    }
    // Only the first rectangle is used, and its pixels are read from level 0, so the PNG's width
    // and height are that rectangle's.
    const PixelRect rect = cells_on_levels(*layout, *cells).front();
    FileError error;
    // The PNG is encoded in memory and written in one replace_file call; on failure the message
    // names the output path.
    if (!replace_file(*png_path, png_bytes(read_pixels(*layout, sheet, 0, rect), rect.width, rect.height), &error)) {
        err << could_not_be("written", {*png_path, error}) << "\n";
        return EXIT_REFUSED;
    }
    out << "Wrote " << *png_path << " (" << rect.width << " x " << rect.height << " pixels).\n";
    return EXIT_DONE;
}

int icon_place_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const auto size = size_of(line.positional[0]);
    // Unlike icon, a zero width or height is a usage error here, because there is no place to find
    // for an empty icon.
    if (!size || size->first == 0 || size->second == 0) {
        err << "simmerlok-cli icon-place: give the icon's size as WxH cells, e.g. 2x1\n";
        return EXIT_USAGE;
    }
    const std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
    std::optional<FileFailure> failure;
    // failure is filled by the reader, so it is checked after the read rather than through read's
    // return value; a sheet that is simply absent reaches the layout check instead.
    const GameFileReader files = game_file_reader(*game_directory, failure);
    std::string sheet;
    std::optional<SheetLayout> layout;
    if (files.read(ICON_SHEET_DDS, sheet)) layout = read_sheet_layout(sheet);
    if (failure) {
        err << could_not_be("read", *failure) << "\n";
        return EXIT_REFUSED;
    }
    if (!layout) {
        err << "The game has no icon sheet this program can read: '" << game_directory->file(ICON_SHEET_DDS)
            << "' is missing or " << NOT_A_READABLE_SHEET << ".\n";
        return EXIT_REFUSED;
    }
    // Integer division drops a partial last column or row, so no icon is placed on cells the sheet
    // does not fully cover.
    const UsedIconCells used = used_icon_cells(files, layout->width / CELL_PIXELS, layout->height / CELL_PIXELS);
    const auto place = first_free_place(used, size->first, size->second);
    if (!place) {
        err << "No free place of " << size->first << " x " << size->second << " cells on the game's icon sheet.\n";
        return EXIT_REFUSED;
    }
    // Both values are plain numbers, so the JSON is written by hand without any escaping.
    if (line.has("--json")) out << "{\"column\": " << place->first << ", \"row\": " << place->second << "}\n";
    else out << place->first << " " << place->second << "\n";
    return EXIT_DONE;
}
