// Every writer against every way its target can resist: one table of rows, each naming the writer,
// the fault, what the writer reports and what must hold afterwards. Whatever the row, no temporary
// file ("~<hex>", the OS layer's) is left beside the target or in the game directory.
#include "commands/cook_command.h"
#include "commands/install_command.h"
#include "commands/recovery_commands.h"
#include "gamedata/stock_files.h"
#include "package/package_format.h"
#include "platform/os.h"
#include "stock_source.h"
#include "test_support.h"

#include <filesystem>
#include <functional>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

enum class Fault {
    read_only,            // the target's read-only attribute (POSIX: owner write bit clear)
    locked,               // another handle holds the target open without sharing
    directory_at_target,  // a directory, with a file in it, where the target should be
    parent_missing,       // an empty game directory
    parent_not_writable,  // the target is writable, its directory is not
    path_of_259,          // game directory + target path exactly at the limit
    path_of_260,          // one character longer
    hidden,               // the target's hidden attribute (Win32 only)
};

enum class Report { success, failure };

enum class After {
    unchanged,       // the old bytes, byte for byte
    written,         // the writer's new bytes
    absent,          // no target and no parent directory: nothing was created
    directory_kept,  // still a directory holding its file
};

// One writer as the table drives it: the file it writes, what that file holds before, and the bytes
// it must hold after a successful write.
struct Writer {
    const char* name;
    const char* target;
    std::string old_bytes;
    std::string new_bytes;
    // Runs the writer on game_directory; package_path names a package that carries an icon sheet.
    std::function<Report(const std::string& game_directory, const std::string& package_path)> run;
};

static Report reported(bool succeeded)
{
    return succeeded ? Report::success : Report::failure;
}

static const char* const TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const char* const SHEET = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
static const char* const PLAIN = "\\gamedata\\config\\misc\\plain.txt";
static const std::string ICON_SHEET = "DDS \0\0\x01sheet"s;

static const Writer& writer(const std::string& name)
{
    static const std::vector<Writer> writers = {
        // The string table has the longest path of the six, so the length rows bite on it.
        {"reset_stock_files", TABLE, "player's table", stock_source("string_table_enc_equipment.xml"),
         [](const std::string& game, const std::string&) {
             return reported(reset_stock_files(game).succeeded());
         }},
        {"replace_file", PLAIN, "old bytes", "new bytes",
         [](const std::string& game, const std::string&) {
             return reported(replace_file(native_path(game + PLAIN), "new bytes"));
         }},
    };
    for (const Writer& w : writers)
        if (name == w.name) return w;
    ADD_FAILURE() << "no writer " << name;
    return writers.front();
}

struct Row {
    const char* writer;
    Fault fault;
    Report report;
    After after;
};

// clang-format off
const Row ROWS[] = {
    {"reset_stock_files",      Fault::read_only,           Report::success, After::written},
    {"reset_stock_files",      Fault::locked,              Report::failure, After::unchanged},
    {"reset_stock_files",      Fault::directory_at_target, Report::failure, After::directory_kept},
    // Reset makes the configuration directories it needs.
    {"reset_stock_files",      Fault::parent_missing,      Report::success, After::written},
    {"reset_stock_files",      Fault::parent_not_writable, Report::failure, After::unchanged},
    {"reset_stock_files",      Fault::path_of_259,         Report::success, After::written},
    {"reset_stock_files",      Fault::path_of_260,         Report::failure, After::unchanged},

    {"replace_file",           Fault::read_only,           Report::failure, After::unchanged},
    {"replace_file",           Fault::locked,              Report::failure, After::unchanged},
    {"replace_file",           Fault::directory_at_target, Report::failure, After::directory_kept},
    {"replace_file",           Fault::parent_missing,      Report::failure, After::absent},
    {"replace_file",           Fault::parent_not_writable, Report::failure, After::unchanged},
    {"replace_file",           Fault::path_of_259,         Report::success, After::written},
    {"replace_file",           Fault::path_of_260,         Report::failure, After::unchanged},
};
// clang-format on

const char* fault_name(Fault fault)
{
    switch (fault) {
    case Fault::read_only: return "read_only";
    case Fault::locked: return "locked";
    case Fault::directory_at_target: return "directory_at_target";
    case Fault::parent_missing: return "parent_missing";
    case Fault::parent_not_writable: return "parent_not_writable";
    case Fault::path_of_259: return "path_of_259";
    case Fault::path_of_260: return "path_of_260";
    case Fault::hidden: return "hidden";
    }
    return "?";
}

// Names a row in test listings, where GoogleTest would otherwise print its bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.writer << ", " << fault_name(row.fault);
}

// Game-relative path of the directory that holds relative_path.
std::string parent_of(const std::string& relative_path)
{
    return relative_path.substr(0, relative_path.rfind('\\'));
}

// A sub-directory of the temporary directory that makes its full path plus target exactly length
// characters long, made of components of at most 100 characters.
std::string padding_for(const TempDirectory& root, const std::string& target, size_t length)
{
    size_t room = length - root.path().size() - target.size();
    std::string padding;
    for (size_t pieces = (room + 100) / 101; pieces > 0; --pieces) {
        size_t take = room / pieces;  // a separator and take - 1 letters
        padding += "\\" + std::string(take - 1, 'a');
        room -= take;
    }
    return padding;
}

bool temporary_file_in(const TempDirectory& root, const std::string& relative_directory)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(root.file(relative_directory), ignored))
        if (entry.path().filename().string()[0] == '~') return true;
    return false;
}

#ifndef _WIN32
// Runs the writer as the unprivileged user "nobody" in a child process, since root writes anywhere;
// nothing when the process cannot drop its privileges.
std::optional<Report> run_without_privileges(const Writer& w, const std::string& game, const std::string& package)
{
    if (geteuid() != 0) return w.run(game, package);
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        _exit(static_cast<int>(w.run(game, package)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return std::nullopt;
    return static_cast<Report>(WEXITSTATUS(status));
}
#endif

class fault_table_test : public testing::TestWithParam<Row> {};

TEST_P(fault_table_test, writer_keeps_its_promise)
{
    const Row& row = GetParam();
    const Writer& w = writer(row.writer);
    TempDirectory root;
    TempDirectory downloads;

    std::string package = build_package(pie_item(), "me", "none", "bob", PackageAttachments{nullptr, nullptr, &ICON_SHEET});
    scramble_package(package);
    downloads.write("\\Pie.zpk", package);
    const std::string package_path = downloads.file("\\Pie.zpk");

    std::string game_sub;  // the game directory below the temporary directory
    if (row.fault == Fault::path_of_259) game_sub = padding_for(root, w.target, 259);
    if (row.fault == Fault::path_of_260) game_sub = padding_for(root, w.target, 260);
    const std::string target = game_sub + w.target;
    const std::string game = root.path() + game_sub;
    if (row.fault == Fault::path_of_259 || row.fault == Fault::path_of_260) {
        ASSERT_EQ((game + w.target).size(), row.fault == Fault::path_of_259 ? 259u : 260u);
    }

    if (row.fault == Fault::directory_at_target) {
        root.write(target + "\\kept", "kept");
    } else if (row.fault != Fault::parent_missing) {
        root.write(target, w.old_bytes);
    }

    Report report = Report::failure;
    switch (row.fault) {
    case Fault::read_only:
        root.set_read_only(target, true);
        report = w.run(game, package_path);
        root.set_read_only(target, false);
        break;
    case Fault::locked: {
#ifdef _WIN32
        HANDLE lock = CreateFileA(root.file(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        report = w.run(game, package_path);
        CloseHandle(lock);
#else
        GTEST_SKIP() << "POSIX has no share modes: an open handle elsewhere never blocks a write or rename";
#endif
        break;
    }
    case Fault::parent_not_writable: {
#ifdef _WIN32
        GTEST_SKIP() << "Windows ignores a directory's read-only attribute; only an ACL would deny "
                        "writing there, which needs a second account";
#else
        // Only the directory may refuse: the target itself is writable for everyone.
        for (std::string directory = parent_of(target); !directory.empty(); directory = parent_of(directory))
            ASSERT_EQ(chmod(root.file(directory).c_str(), 0755), 0);
        ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(root.file(target).c_str(), 0666), 0);
        ASSERT_EQ(chmod(downloads.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(package_path.c_str(), 0644), 0);
        ASSERT_EQ(chmod(root.file(parent_of(target)).c_str(), 0555), 0);
        std::optional<Report> unprivileged = run_without_privileges(w, game, package_path);
        ASSERT_EQ(chmod(root.file(parent_of(target)).c_str(), 0755), 0);
        if (!unprivileged) GTEST_SKIP() << "cannot run as a user the file permissions apply to";
        report = *unprivileged;
#endif
        break;
    }
    default:
        report = w.run(game, package_path);
        break;
    }

    EXPECT_EQ(report, row.report);
    switch (row.after) {
    case After::unchanged:
        EXPECT_EQ(root.read(target), w.old_bytes);
        break;
    case After::written:
        EXPECT_EQ(root.read(target), w.new_bytes);
        break;
    case After::absent:
        EXPECT_FALSE(root.exists(target));
        EXPECT_FALSE(root.exists(parent_of(target)));
        break;
    case After::directory_kept:
        EXPECT_TRUE(fs::is_directory(root.file(target)));
        EXPECT_EQ(root.read(target + "\\kept"), "kept");
        break;
    }
    EXPECT_FALSE(temporary_file_in(root, parent_of(target)));
    EXPECT_FALSE(temporary_file_in(root, game_sub));
}

INSTANTIATE_TEST_SUITE_P(rows, fault_table_test, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.writer) + "_" + fault_name(info.param.fault);
                         });

// Cook and Install against each file they write, made unwritable in turn: the message names that file
// and why, and the whole game directory is as before, with no temporary or journal left.
enum class Command { cook, install };

struct CommandRow {
    Command command;
    const char* target;
    Fault fault;
    const char* reason;
};

void PrintTo(const CommandRow& row, std::ostream* out)
{
    *out << (row.command == Command::cook ? "cook, " : "install, ") << row.target << ", " << fault_name(row.fault);
}

const char* const CONFIGURATION_FILES[] = {
    "\\gamedata\\config\\misc\\trade_barman.ltx", "\\gamedata\\config\\misc\\trade_ecolog.ltx",
    "\\gamedata\\config\\misc\\trade_freedom.ltx", "\\gamedata\\config\\misc\\trade_dolg.ltx",
    "\\gamedata\\config\\misc\\items.ltx",        "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml",
};
const char* const STOCK_NAMES[] = {"trade_barman.ltx", "trade_ecolog.ltx", "trade_freedom.ltx", "trade_dolg.ltx",
                                   "items.ltx",        "string_table_enc_equipment.xml"};
const char* const MODEL = "\\gamedata\\meshes\\food\\pie.ogf";
const char* const HUD_MODEL = "\\gamedata\\meshes\\food\\pie_hud.ogf";

std::vector<CommandRow> command_rows()
{
    const std::pair<Fault, const char*> faults[] = {
        {Fault::read_only, "it is read-only"},
        {Fault::locked, "it is in use by another program"},
        {Fault::directory_at_target, "a directory is in its place"},
    };
    std::vector<CommandRow> rows;
    for (Command command : {Command::cook, Command::install}) {
        std::vector<const char*> targets(std::begin(CONFIGURATION_FILES), std::end(CONFIGURATION_FILES));
        if (command == Command::install) targets.insert(targets.end(), {MODEL, HUD_MODEL, SHEET});
        for (const char* target : targets)
            for (const auto& [fault, reason] : faults) rows.push_back({command, target, fault, reason});
    }
    for (const char* target : {MODEL, HUD_MODEL, SHEET})
        rows.push_back({Command::install, target, Fault::hidden, "it is hidden or a system file"});
    return rows;
}

class command_fault_table_test : public testing::TestWithParam<CommandRow> {};

TEST_P(command_fault_table_test, nothing_changes_and_the_file_is_named)
{
    const CommandRow& row = GetParam();
#ifndef _WIN32
    if (row.fault == Fault::locked) GTEST_SKIP() << "POSIX has no share modes: an open handle never blocks a rename";
    if (row.fault == Fault::hidden) GTEST_SKIP() << "POSIX files have no hidden attribute";
#endif
    TempDirectory game;
    for (size_t i = 0; i < std::size(CONFIGURATION_FILES); ++i) game.write(CONFIGURATION_FILES[i], stock_source(STOCK_NAMES[i]));
    game.write(MODEL, "player's model");
    game.write(HUD_MODEL, "player's HUD model");
    game.write(SHEET, "player's sheet");
    FoodItem item = pie_item();
    item.name = "Honey Cake";
    const std::string model("OGF\0pie", 7), hud_model("OGF\0hud", 7);
    const std::string package = build_package(item, "me", "none", "bob", {&model, &hud_model, &ICON_SHEET});

    if (row.fault == Fault::directory_at_target) {
        fs::remove(game.file(row.target));
        game.write(std::string(row.target) + "\\kept", "kept");
    }
    if (row.fault == Fault::read_only) game.set_read_only(row.target, true);
#ifdef _WIN32
    if (row.fault == Fault::hidden) SetFileAttributesA(game.file(row.target).c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
    const auto before = game.tree();

#ifdef _WIN32
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (row.fault == Fault::locked) {
        lock = CreateFileA(game.file(row.target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    }
#endif
    const CommandOutcome outcome = row.command == Command::cook ? cook_item_into_game(game.path(), item, true)
                                                                : install_package_into_game(game.path(), package);
#ifdef _WIN32
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
#endif

    EXPECT_EQ(outcome.kind, OutcomeKind::failure);
    ASSERT_TRUE(outcome.failure);  // the file and the fault behind the words, for callers that look
    EXPECT_EQ(outcome.failure->path, game.file(row.target));
    EXPECT_EQ(file_fault_reason(outcome.failure->error), row.reason);
    // A locked file stops the command as it is read, and so does a directory where a configuration
    // file is read; the others as they would be written.
    const bool read = row.fault == Fault::locked ||
                      (row.fault == Fault::directory_at_target && std::find(std::begin(CONFIGURATION_FILES),
                                                                            std::end(CONFIGURATION_FILES),
                                                                            std::string(row.target)) !=
                                                                      std::end(CONFIGURATION_FILES));
    EXPECT_EQ(outcome.message, std::string(row.command == Command::cook ? "The item was not cooked: '"
                                                                        : "The item was not installed: '") +
                                   game.file(row.target) + "' could not be " + (read ? "read" : "written") + " (" +
                                   row.reason + "). Nothing was changed.");
    EXPECT_EQ(game.tree(), before);
}

INSTANTIATE_TEST_SUITE_P(rows, command_fault_table_test, testing::ValuesIn(command_rows()),
                         [](const testing::TestParamInfo<CommandRow>& info) {
                             std::string target = info.param.target;
                             std::string name = target.substr(target.rfind('\\') + 1);
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return std::string(info.param.command == Command::cook ? "cook_" : "install_") + name + "_" +
                                    fault_name(info.param.fault);
                         });

}  // namespace
