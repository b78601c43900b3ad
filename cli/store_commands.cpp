// The commands over what Simmerlok keeps in a game: its item records (list, remove, item-from-game)
// and the six configuration files (reset, delete-local, put-back). Each is one all-or-nothing commit in the core.
#include "cli.h"
#include "commands.h"
#include "game_discovery.h"

#include "commands/put_back_command.h"
#include "commands/recovery_commands.h"
#include "commands/remove_command.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "gamedata/item_in_game.h"
#include "gamedata/item_store.h"
#include "model/item_file.h"

#include <chrono>
#include <sstream>
#include <thread>

// Gives the game directory only when it can be found and its refusal() is empty; either message
// goes to err and the caller returns EXIT_REFUSED.
std::optional<GameDirectory> existing_game_directory(const CommandLine& line, std::ostream& err)
{
    std::string message;
    const std::optional<GameDirectory> game_directory = find_game_directory(line.option("--game"), message);
    if (!game_directory) {
        err << message << "\n";
        return std::nullopt;
    }
    if (std::optional<std::string> refusal = not_a_game(*game_directory)) {
        err << *refusal << "\n";
        return std::nullopt;
    }
    return game_directory;
}

// While the game is busy this polls every 50 ms; if it is still busy once 1000 ms have passed (20
// sleeps, checks at 0, 50, ... 950), it prints WAITING_FOR_THE_GAME once and stops waiting, and
// the directory is given back either way.
std::optional<GameDirectory> game_directory_to_change(const CommandLine& line, std::ostream& err)
{
    std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return game_directory;
    // A short wait passes unsaid; the command's own wait for the lock follows.
    constexpr int SILENT_WAIT_MS = 1000, POLL_MS = 50;
    for (int waited = 0; game_is_busy(*game_directory); waited += POLL_MS) {
        if (waited >= SILENT_WAIT_MS) {
            err << WAITING_FOR_THE_GAME << std::flush;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
    return game_directory;
}

// Only the INSTALL_DIRECTORY_MISSING refusal gets a second line naming the path; every other
// refusal is passed on unchanged.
std::optional<std::string> not_a_game(const GameDirectory& game_directory)
{
    std::optional<std::string> refusal = game_directory.refusal();
    if (refusal && *refusal == INSTALL_DIRECTORY_MISSING) *refusal += "\n'" + game_directory.path() + "' does not exist.";
    return refusal;
}

namespace {

// "a, b, c"
std::string listed(const std::vector<std::string>& names)
{
    // The separator goes only before the second and later names: {"a", "b"} gives "a, b", and an
    // empty list gives "".
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// reset and delete-local change every item in the game at once: they run only when asked twice, and
// the first time say what would go.
bool confirmed(const CommandLine& line, const char* command, const char* what, std::ostream& err)
{
    // Without --yes this always gives false, so reset and delete-local return EXIT_USAGE and
    // change nothing.
    if (line.has("--yes")) return true;
    err << "simmerlok-cli " << command << ": " << what << " Give --yes to do it.\n";
    std::ostringstream unheard;  // without a game there is nothing to list
    // Its errors go to unheard so that a missing game adds no second message here; the command's
    // own lookup reports it.
    if (const std::optional<GameDirectory> game_directory = existing_game_directory(line, unheard)) {
        // what_recovery_takes names the items and sections the reset would take away; an empty
        // list prints nothing.
        const RecoveryLoss loss = what_recovery_takes(*game_directory);
        if (!loss.our_items.empty()) err << "Items Simmerlok put in, which go: " << listed(loss.our_items) << "\n";
        if (!loss.other_sections.empty())
            err << "Sections of items.ltx that neither the game nor Simmerlok put there, which go: "
                << listed(loss.other_sections) << "\n";
        err << "A copy of the six files and the item records is kept first: simmerlok-cli put-back brings them back.\n";
    }
    return false;
}

}  // namespace

int list_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
    // Recovery is skipped while another program holds the game; the records are then read as they
    // stand.
    recover_unless_busy(*game_directory);  // a Cook killed half-way must not list its item
    for (const StoredRecord& stored : read_item_records(*game_directory)) out << record_list_line(stored.record) << "\n";
    return EXIT_DONE;
}

// The item is named by the first positional argument; finish turns the outcome into the printed
// message and the status.
int remove_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(remove_item_named(*game_directory, line.positional[0]), out, err);
}

int item_from_game_command(const CommandLine& line, std::ostream&, std::ostream& err)
{
    // --out is checked before the game is looked for, so a missing option ends with EXIT_USAGE and
    // no lookup.
    const std::optional<std::string> out_path = line.option("--out");
    if (!out_path) {
        err << "simmerlok-cli item-from-game: --out FILE.item is needed\n";
        return EXIT_USAGE;
    }
    const std::optional<GameDirectory> game_directory = existing_game_directory(line, err);
    if (!game_directory) return EXIT_REFUSED;
    recover_unless_busy(*game_directory);  // a Cook killed half-way must not be read as the game
    const std::optional<StoredRecord> stored = stored_record_named(*game_directory, line.positional[0]);
    if (!stored) {
        err << no_item_named(line.positional[0]) << "\n";
        return EXIT_REFUSED;
    }
    ItemInGame found;
    if (std::optional<FileFailure> failure = read_item_in_game(*game_directory, *stored, found)) {
        err << could_not_be("read", *failure) << "\n";
        return EXIT_REFUSED;
    }
    std::string message;
    // The file is saved before the warning below, so a save failure gives EXIT_REFUSED and no
    // warning.
    if (!save_item_file(*out_path, found.item, message)) {
        err << message << "\n";
        return EXIT_REFUSED;
    }
    // differs holds a path within the game, which file() turns into a full one; the note is only a
    // warning and the command still ends with EXIT_DONE.
    if (!found.differs.empty())
        err << "'" << game_directory->file(found.differs) << "' was changed after the item went in: "
            << "the item file holds what the game has now.\n";
    return EXIT_DONE;
}

// The confirmation comes before the game is waited for, so a run without --yes neither waits nor
// takes the lock.
int reset_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (!confirmed(line, "reset", "This will reset all Game Item Files back to their original state.", err))
        return EXIT_USAGE;
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(reset_stock_files(*game_directory), out, err);
}

int delete_local_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (!confirmed(line, "delete-local", "This will delete all of the local content relative to Item Modification.", err))
        return EXIT_USAGE;
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(delete_stock_files(*game_directory), out, err);
}

// Unlike reset and delete-local, put-back asks for no --yes.
int put_back_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::optional<GameDirectory> game_directory = game_directory_to_change(line, err);
    if (!game_directory) return EXIT_REFUSED;
    return finish(put_back_kept_files(*game_directory), out, err);
}
