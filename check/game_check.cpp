/*
 * Runs Check Game over the game's files, the store's records and the crash log. check_game stops
 * at the game directory's refusal, recovers a half-done commit, then checked_files loads
 * system.ltx. When it loads, ItemChecks runs over each section with inv_name (model, text ids,
 * icon cells), then each trade file's lists and each stored record's section are checked, all into
 * one FindingList. The file reader notes an unreadable archive into a shared optional, which
 * overrides all findings with a failure. game_check_text turns the result into lines for the
 * player.
 */
#include "check/game_check.h"

#include "model/model_paths.h"
#include "platform/ascii.h"
#include "gamedata/ltx_configuration.h"
#include "check/string_tables.h"
#include "gamedata/file_failure.h"
#include "gamedata/game_directory.h"
#include "gamedata/game_lock.h"
#include "model/text_lines.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each trade file is loaded as a configuration of its own by check_trade_file, in this order.
constexpr const char* TRADE_FILES[] = {TRADE_BARMAN_LTX, TRADE_ECOLOG_LTX, TRADE_DOLG_LTX, TRADE_FREEDOM_LTX};
constexpr const char* ITEM_TEXT_KEYS[] = {"inv_name", "inv_name_short", "description"};
// Cells are square, 50 pixels a side on both axes: x 3 spans pixels 150 to 199.
constexpr long ICON_CELL_PIXELS = 50;
// 2^20 cells, 52,428,800 pixels, far beyond any sheet; note_icon clamps every reading to plus or
// minus this.
constexpr long LARGEST_CELL = 1L << 20;
constexpr long MOST_CELLS_COMPARED = 10000;  // an icon larger than this lies outside any real sheet

// Where borrows the file name from the configuration, so it must not outlive it.
struct Where {
    const std::string& file;
    uint32_t line;
};

// key.file is an index into configuration.files.
Where where(const LtxConfiguration& configuration, const LtxKey& key)
{
    return {configuration.files[key.file], key.line};
}

struct IconCells {
    long x, y, width, height;  // cells of ICON_CELL_PIXELS
    const LtxSection* item;
    const LtxKey* at;          // inv_grid_x, where a finding points
};

bool same_cells(const IconCells& a, const IconCells& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The icon sheet's size in pixels from its DDS header; nothing when it is not there or no DDS.
std::optional<std::pair<long, long>> icon_sheet_size(const GameFileReader& files)
{
    std::string dds;
    // A DDS file starts with "DDS " and then its header, whose height is at offset 12 and width at
    // 16; 20 bytes are the least that hold both.
    if (!files.read(ICON_SHEET_DDS, dds) || dds.size() < 20 || dds.compare(0, 4, "DDS ") != 0) return std::nullopt;
    return std::make_pair(static_cast<long>(u32_le(dds, 16)), static_cast<long>(u32_le(dds, 12)));  // width, height
}

class ItemChecks {
public:
    ItemChecks(const GameFileReader& files, const LtxConfiguration& configuration, const StringTables& tables,
               FindingList& findings)
        : files_(files), configuration_(configuration), tables_(tables), findings_(findings)
    {
    }

    // Icons are only noted per section and compared once all are known, so each item is checked
    // against those before it in section order.
    void run()
    {
        for (const LtxSection& section : configuration_.sections) {
            // Only sections with inv_name are taken as items; others are not checked.
            if (find_key(section, "inv_name") == nullptr) continue;
            check_model(section);
            check_texts(section);
            note_icon(section);
        }
        check_icons();
    }

private:
    void check_model(const LtxSection& item)
    {
        const LtxKey* visual = find_key(item, "visual");
        if (visual == nullptr) return;
        const std::string value = ltx_value(visual->value);
        if (value.empty()) return;
        const std::string path = visual_model_file(value);
        // Existence is cached by lower-case path, so items sharing a model, in any letter case,
        // ask the reader once.
        auto known = model_exists_.find(ascii_lowered(path));
        if (known == model_exists_.end()) known = model_exists_.emplace(ascii_lowered(path), files_.exists(path)).first;
        if (known->second) return;
        const Where at = where(configuration_, *visual);
        findings_.add(Severity::error, at.file, at.line,
                      "Can't find model file '" + finding_file(path) + "' (item '" + item.name + "').");
    }

    void check_texts(const LtxSection& item)
    {
        // Without listed string tables nothing is known about texts, so no id is reported.
        if (!tables_.listed) return;
        for (const char* name : ITEM_TEXT_KEYS) {
            const LtxKey* key = find_key(item, name);
            if (key == nullptr) continue;
            const std::string id = ltx_value(key->value);
            // An empty id is skipped; ids are looked up as written.
            if (id.empty() || tables_.ids_with_text.count(id) != 0) continue;
            const Where at = where(configuration_, *key);
            findings_.add(Severity::warning, at.file, at.line,
                          "Text id '" + id + "' has no text in '" + tables_.language + "': the game shows the id itself.");
        }
    }

    void note_icon(const LtxSection& item)
    {
        const LtxKey* keys[4] = {find_key(item, "inv_grid_x"), find_key(item, "inv_grid_y"),
                                 find_key(item, "inv_grid_width"), find_key(item, "inv_grid_height")};
        long cells[4];
        // strtol reads a leading number and gives 0 where there is none, so "12abc" is 12 and
        // "abc" is 0.
        for (int i = 0; i < 4; ++i) {
            // An item lacking any of the four keys has no icon to check.
            if (keys[i] == nullptr) return;
            // Beyond any sheet either way; kept small so that no sum below can overflow.
            cells[i] = std::clamp(std::strtol(ltx_value(keys[i]->value).c_str(), nullptr, 10), -LARGEST_CELL, LARGEST_CELL);
        }
        // The item and its inv_grid_x key point into configuration_, which must outlive this
        // object.
        icons_.push_back({cells[0], cells[1], cells[2], cells[3], &item, keys[0]});
    }

    // Items on the very same cells share one picture on purpose; a partial overlap shows a piece of
    // another item's picture. Each item is compared only with the earlier items on its cells.
    void check_icons()
    {
        // Without a readable sheet only negative or empty cells are outside, and those are dropped
        // without a warning.
        const std::optional<std::pair<long, long>> sheet = icon_sheet_size(files_);
        std::unordered_map<uint64_t, std::vector<size_t>> items_on_cell;
        for (size_t i = 0; i < icons_.size(); ++i) {
            const IconCells& icon = icons_[i];
            const Where at = where(configuration_, *icon.at);
            const std::string cells = "Icon cells of '" + icon.item->name + "' (x " + std::to_string(icon.x) + ", y " +
                                      std::to_string(icon.y) + ", " + std::to_string(icon.width) + " x " +
                                      std::to_string(icon.height) + ")";
            // Example: on a 1024 x 2048 sheet, x 19 with width 2 ends at (19 + 2) x 50 = 1050
            // pixels, past 1024, so the icon lies outside.
            const bool outside = icon.x < 0 || icon.y < 0 || icon.width <= 0 || icon.height <= 0 ||
                                 (sheet && ((icon.x + icon.width) * ICON_CELL_PIXELS > sheet->first ||
                                            (icon.y + icon.height) * ICON_CELL_PIXELS > sheet->second));
            if (outside) {
                if (sheet)
                    findings_.add(Severity::warning, at.file, at.line,
                                  cells + " lie outside the icon sheet (" + std::to_string(sheet->first) + " x " +
                                      std::to_string(sheet->second) + " pixels).");
                // Icons outside are entered on no cell, so they never take part in overlaps.
                continue;
            }
            // Overlaps are found cell by cell, so icons of more than MOST_CELLS_COMPARED cells are
            // neither compared nor entered.
            if (icon.width * icon.height > MOST_CELLS_COMPARED) continue;
            std::optional<size_t> first_overlap;
            for (long y = icon.y; y < icon.y + icon.height; ++y) {
                for (long x = icon.x; x < icon.x + icon.width; ++x) {
                    // A cell is keyed by y in the high 32 bits and x in the low; both are
                    // non-negative here and below 2^21, so keys never collide.
                    std::vector<size_t>& here = items_on_cell[static_cast<uint64_t>(y) << 32 | static_cast<uint64_t>(x)];
                    for (size_t other : here)
                        if (!same_cells(icon, icons_[other]) && (!first_overlap || other < *first_overlap)) first_overlap = other;
                    here.push_back(i);
                }
            }
            // At most one warning per item, however many items it overlaps.
            if (!first_overlap) continue;
            const IconCells& other = icons_[*first_overlap];
            const Where other_at = where(configuration_, *other.at);
            findings_.add(Severity::warning, at.file, at.line,
                          cells + " overlap those of '" + other.item->name + "' (" + finding_file(other_at.file) + ":" +
                              std::to_string(other_at.line) + ").");
        }
    }

    const GameFileReader& files_;
    const LtxConfiguration& configuration_;
    const StringTables& tables_;
    FindingList& findings_;
    // Keyed by lower-case model path: whether the reader found the file.
    std::unordered_map<std::string, bool> model_exists_;
    // Filled by note_icon in section order; items_on_cell holds indices into it.
    std::vector<IconCells> icons_;
};

// A trade file is a configuration of its own; its lists name sections of the game's configuration.
// The trader spawns what a supplies list names, so a missing one stops the game there.
void check_trade_file(const GameFileReader& files, const char* path, const LtxConfiguration& game, FindingList& findings)
{
    LtxConfiguration trade;
    // A trade file that can't be loaded is skipped; its loading already adds its own finding.
    if (!load_ltx_configuration(files, path, trade, findings)) return;
    for (const LtxSection& list : trade.sections) {
        // [trader] holds no items; every other section is a list whose key names are item
        // sections.
        if (list.name == "trader") continue;
        const bool supplies = starts_with(list.name, "supplies_");
        for (const LtxKey& key : list.keys) {
            // Names are looked up lower-cased, so a list may spell an item in any case.
            const std::string item = ascii_lowered(key.name);
            if (item.empty() || game.section(item) != nullptr) continue;
            // A missing supplies item gets the engine's own crash wording, as in the crash log's
            // "Can't open section" line; other lists only warn.
            findings.add(supplies ? Severity::error : Severity::warning, trade.files[key.file], key.line,
                         supplies ? "Can't open section '" + item + "'"
                                  : "The list [" + list.name + "] names '" + item + "', which is no section of the game.");
        }
    }
}

// The line of "id = " in a record's file, where a finding about it points.
size_t record_id_line(const GameDirectory& game_directory, const std::string& relative_path)
{
    std::string text;
    const std::optional<std::string> path = game_directory.file_within_limit(relative_path);
    if (!path || !read_file(native_path(*path), text)) return 1;
    size_t found = 1;
    for_each_line(text, [&](size_t number, std::string_view line) {
        // found stays 1 until a match, so the first line starting with exactly "id = " is taken;
        // with none it stays 1.
        if (found == 1 && line.substr(0, 5) == "id = ") found = number;
    });
    return found;
}

void check_records(const std::vector<StoredRecord>& records, const LtxConfiguration& game, FindingList& findings,
                   const GameDirectory& game_directory)
{
    for (const StoredRecord& stored : records) {
        // Record ids are compared lower-cased, as sections are looked up; only records whose
        // section is gone are reported.
        if (game.section(ascii_lowered(stored.record.id)) != nullptr) continue;
        findings.add(Severity::warning, stored.relative_path, record_id_line(game_directory, stored.relative_path),
                     "'" + record_list_line(stored.record) + "' is no longer in the game's files: no section '" +
                         stored.record.id + "'.");
    }
}

GameCheck checked_files(const GameDirectory& game_directory, const std::vector<StoredRecord>& records)
{
    GameCheck check;
    std::optional<FileFailure> unreadable_archive;
    // The reader notes the first archive it could not read into unreadable_archive, so this is
    // only settled after every read below.
    const GameFileReader files = game_file_reader(game_directory, unreadable_archive);
    LtxConfiguration game;
    FindingList findings;
    // Everything else depends on system.ltx: without it no item, trade file or record is checked.
    const bool root_read = load_ltx_configuration(files, SYSTEM_LTX, game, findings);
    if (root_read) {
        const StringTables tables = load_string_tables(files, game, findings);
        ItemChecks(files, game, tables, findings).run();
        for (const char* trade_file : TRADE_FILES) check_trade_file(files, trade_file, game, findings);
        check_records(records, game, findings, game_directory);
    }
    // An archive that cannot be read might hold any file: what was found without it is not sure.
    if (unreadable_archive) {
        check.failure = "The game's configuration could not be read: " + could_not_be("read", *unreadable_archive);
        return check;
    }
    // A missing root is reported only when every archive was readable, since otherwise it might be
    // in the unreadable one.
    if (!root_read) {
        check.failure = "The game's configuration could not be read: '" + finding_file(SYSTEM_LTX) + "' was not found.";
        return check;
    }
    check.checked = true;
    check.errors = findings.count(Severity::error);
    check.warnings = findings.count(Severity::warning);
    check.findings = findings.all();
    return check;
}

}  // namespace

GameCheck check_game(const GameDirectory& game_directory)
{
    // A refused directory is not read at all; its refusal is the failure.
    if (std::optional<std::string> refusal = game_directory.refusal()) {
        GameCheck check;
        check.failure = *refusal;
        return check;
    }
    recover_unless_busy(game_directory);  // a commit killed half-way must not be checked as the game
    const std::vector<StoredRecord> records = read_item_records(game_directory);
    GameCheck check = checked_files(game_directory, records);
    // The crash log is read only after a complete check, with the records read above.
    if (check.checked) check.crash = read_crash_report(game_directory, records);
    return check;
}

std::string game_check_text(const GameCheck& check, const char* line_end)
{
    // An unchecked game gives its failure alone, without a counts line.
    if (!check.checked) return check.failure + line_end;
    std::string text;
    for (const Finding& finding : check.findings) text += finding_line(finding) + line_end;
    // The crash comes after the findings and before the counts; the sentence naming our item only
    // when there is one.
    if (check.crash) {
        text += "The game's last crash (" + check.crash->log + "):" + line_end;
        for (const std::string& line : check.crash->block) text += line + line_end;
        if (!check.crash->our_item.empty()) text += check.crash->our_item + line_end;
    }
    return text + counts_line(check.errors, check.warnings) + line_end;
}
