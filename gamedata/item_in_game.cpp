#include "gamedata/item_in_game.h"

#include "gamedata/game_directory.h"
#include "gamedata/item_section.h"
#include "model/text_lines.h"

#include <string_view>

namespace {

// The text of a file of the game as it is now.
std::optional<FileFailure> read_game_text(const GameDirectory& game_directory, const std::string& relative_path,
                                          std::string& text)
{
    const std::string path = game_directory.file(relative_path);
    FileError error;
    if (!read_file(path, text, error)) return read_failure(path, error);
    return std::nullopt;
}

// The section of id in items.ltx, from its header line to the next line that opens a section: where a
// hand has edited the block that went in. Empty when there is none.
std::string_view section_of(std::string_view items, const std::string& id)
{
    const size_t start = ltx_section_start(items, id);
    if (start == std::string_view::npos) return std::string_view();
    const size_t next = items.find("\n[", start);
    return items.substr(start, next == std::string_view::npos ? next : next + 1 - start);
}

// The item's fields from its section as item_section_text writes it: "key = value" lines (one blank
// after "=" is layout), the property lines between "angle_offset" and "slot".
void read_section_fields(std::string_view section, FoodItem& item)
{
    bool in_properties = false;
    for_each_line(section, [&](size_t, std::string_view line) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        std::string_view value = line.substr(equals + 1);
        if (!value.empty() && value[0] == ' ') value.remove_prefix(1);
        if (key == "slot") in_properties = false;
        if (in_properties) item.properties.emplace_back(line);
        if (key == "angle_offset") in_properties = true;
        struct { const char* key; std::string* field; } const fields[] = {
            {"visual", &item.model},          {"inv_name", &item.name},           {"inv_weight", &item.weight},
            {"inv_grid_width", &item.grid_width}, {"inv_grid_height", &item.grid_height}, {"inv_grid_x", &item.icon_x},
            {"inv_grid_y", &item.icon_y},     {"cost", &item.cost},
        };
        for (const auto& field : fields)
            if (key == field.key) field.field->assign(value);
    });
}

// The text of the string table entry whose id is given, its XML escapes undone; nothing when the
// table holds no such entry.
std::optional<std::string> entry_text(std::string_view table, const std::string& string_id)
{
    const size_t entry = table.find("<string id=\"" + string_id + "\">");
    const size_t open = entry == std::string_view::npos ? entry : table.find("<text>", entry);
    const size_t close = open == std::string_view::npos ? open : table.find("</text>", open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view escaped = table.substr(open + 6, close - open - 6);
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, character] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
                                                {"&quot;", '"'}, {"&apos;", '\''}}) {
            const std::string_view name = entity;
            if (escaped.substr(i, name.size()) == name) {
                text += character;
                i += name.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) text += escaped[i];
    }
    return text;
}

}  // namespace

std::optional<FileFailure> read_item_in_game(const GameDirectory& game_directory, const StoredRecord& stored,
                                             ItemInGame& found)
{
    const ItemRecord& record = stored.record;
    found = ItemInGame{};
    std::string items, table;
    if (std::optional<FileFailure> failure = read_game_text(game_directory, ITEMS_LTX, items)) return failure;
    if (std::optional<FileFailure> failure = read_game_text(game_directory, record.string_table_file, table))
        return failure;

    std::string_view section = record.items_ltx_block;
    if (items.find(record.items_ltx_block) == std::string::npos) {
        found.differs = ITEMS_LTX;
        if (std::string_view edited = section_of(items, record.id); !edited.empty()) section = edited;
    }
    found.item.name = record.name;
    read_section_fields(section, found.item);

    const std::string string_id = "enc_equipment_food_" + record.id;
    std::optional<std::string> description;
    if (table.find(record.string_table_entry) == std::string::npos) {
        if (found.differs.empty()) found.differs = record.string_table_file;
        description = entry_text(table, string_id);
    }
    if (!description) description = entry_text(record.string_table_entry, string_id);
    found.item.description = description.value_or(std::string());
    return std::nullopt;
}
