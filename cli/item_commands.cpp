// The commands that start from an item file: debug and export, and the report of its errors that cook
// and export print.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include "commands/export_command.h"
#include "check/auto_debug_report.h"
#include "gamedata/embedded_file_ids.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "model/item_file.h"
#include "model/model_paths.h"

namespace {

// On failure the loader's message goes to err and false comes back, so each command returns
// EXIT_REFUSED before it looks for a game or reads anything else.
bool load_item(const std::string& path, FoodItem& item, std::ostream& err)
{
    std::string message;
    if (load_item_file(path, item, message, true)) return true;  // in the code page of the game's texts
    err << message << "\n";
    return false;
}

// The form the report reads, as the editor's form would stand after opening the item file. No value
// is waiting in the property value field.
AutoDebugForm form_of(const FoodItem& item)
{
    AutoDebugForm form;
    form.name = item.name;
    form.grid_width = whole_number_reading(item.grid_width);
    form.grid_height = whole_number_reading(item.grid_height);
    form.cost = whole_number_reading(item.cost);
    form.icon_x = whole_number_reading(item.icon_x);
    form.icon_y = whole_number_reading(item.icon_y);
    form.weight_text = item.weight;
    form.model_text = item.model;
    form.description_text = item.description;
    form.property_lines = item.properties;
    return form;
}

// The report's CR LF line ends as this system's.
std::string with_native_line_ends(const std::string& text)
{
    // Every carriage return is dropped, so "a\r\nb" becomes "a\nb"; a stream in text mode then
    // writes its own line end for each '\n'.
    std::string lines;
    for (char c : text)
        if (c != '\r') lines += c;
    return lines;
}

}  // namespace

// The model is counted as present here, so no game directory is needed; each error the report
// finds goes to err on a line of its own.
void print_item_errors(const FoodItem& item, std::ostream& err)
{
    for (const std::string& error : auto_debug_report(form_of(item), true).errors) err << error << "\n";
}

// Loads the item, looks for the game only to learn whether its model is there, prints the whole
// report to out and exits EXIT_DONE only when the report lists no error.
int debug_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    FoodItem item;
    if (!load_item(line.positional[0], item, err)) return EXIT_REFUSED;
    std::string message;
    // A game that cannot be found does not stop the report: the message goes to err and the model
    // then counts as missing.
    const std::optional<GameDirectory> game_directory = find_game_directory(line.option("--game"), message);
    if (!game_directory) err << message << " The model path is reported unresolved.\n";
    else recover_unless_busy(*game_directory);  // the model an interrupted Install moved in is not the game's
    // False when no game directory was found, and otherwise true only when the game holds the path
    // auto_debug_model_path makes of the item's model text.
    const bool model_exists =
        game_directory && game_directory->holds(auto_debug_model_path(item.model));
    const AutoDebugReport report = auto_debug_report(form_of(item), model_exists);
    out << with_native_line_ends(report.text);
    return report.errors.empty() ? EXIT_DONE : EXIT_REFUSED;
}

int export_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    FoodItem item;
    if (!load_item(line.positional[0], item, err)) return EXIT_REFUSED;
    ExportChoices choices;
    choices.author = line.option("--author").value_or("");
    choices.website = line.option("--website").value_or("");
    choices.with_model = line.has("--model");
    choices.with_icon_sheet = line.has("--icon-sheet");
    // Both texts are checked before the installer is read or the game is looked for; either one
    // longer than EXPORT_OPTION_LIMIT ends the command with EXIT_USAGE.
    for (const std::string* text : {&choices.author, &choices.website}) {
        if (text->size() > EXPORT_OPTION_LIMIT) {
            err << "simmerlok-cli export: --author and --website take at most " << EXPORT_OPTION_LIMIT << " characters\n";
            return EXIT_USAGE;
        }
    }

    std::string installer;
    // A given --installer file wins over the embedded one; a file that reads as empty counts as
    // unreadable.
    if (const auto installer_path = line.option("--installer")) {
        if (!read_file(*installer_path, installer) || installer.empty()) {
            err << "The installer " << *installer_path << " could not be read.\n";
            return EXIT_REFUSED;
        }
    } else if (!read_embedded_file(EMBEDDED_INSTALLER_EXE, installer)) {
        err << "This simmerlok-cli carries no installer: give the cross-built simmerlok_installer.exe with "
               "--installer FILE.\n";
        return EXIT_REFUSED;
    }

    GameDirectory game_directory;
    // The game is needed only to take the model or the icon sheet from it; otherwise a default
    // GameDirectory is passed on.
    if (choices.with_model || choices.with_icon_sheet) {
        std::string message;
        const std::optional<GameDirectory> found = find_game_directory(line.option("--game"), message);
        if (!found) {
            err << message << "\n";
            return EXIT_REFUSED;
        }
        game_directory = *found;
    }
    const std::string& save_path = line.positional[1];
    const CommandOutcome outcome =
        write_export_pair(item_as_the_form_gives_it(item), choices, game_directory, save_path, installer);
    // finish prints the outcome and gives the exit status; the two written paths follow on out
    // only when the export succeeded.
    const int status = finish(outcome, out, err);
    if (outcome.succeeded()) {
        const ExportPair pair = export_pair_paths(save_path);
        out << pair.installer_path << "\n" << pair.package_path << "\n";
    }
    // The item's errors are printed after every outcome, failed ones too, and do not change the
    // status.
    print_item_errors(item, err);
    return status;
}
