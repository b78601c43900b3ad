#include "gamedata/item_section.h"

#include "model/maker.h"
#include "platform/ascii.h"

#include <algorithm>
#include <string_view>

static const char* const CRLF = "\r\n";
static const std::string BANNER_RULE(60, ';');

std::string item_section_text(const FoodItem& item)
{
    const std::string id = item_id_of(item.name);
    std::string text;
    auto line = [&text](const std::string& content) { text += content + CRLF; };
    line("");
    line("");
    line(BANNER_RULE);
    line(";; " + item.name + " - Created using Simmerlok (" + MAKER_WEBSITE + ")");
    line(BANNER_RULE);
    line("");
    line("[" + id + "]:identity_immunities");
    line("GroupControlSection = spawn_group");
    line("discovery_dependency = ");
    line("$spawn = \"food and drugs\\" + id + "\"");
    line("class = II_FOOD");
    line("cform = skeleton");
    line("visual = " + item.model);
    line("description = enc_equipment_food_" + id);
    line("inv_name = " + item.name);
    line("inv_name_short = " + item.name);
    line("inv_weight = " + item.weight);
    line("inv_grid_width = " + item.grid_width);
    line("inv_grid_height = " + item.grid_height);
    line("inv_grid_x = " + item.icon_x);
    line("inv_grid_y = " + item.icon_y);
    line("cost = " + item.cost);
    line("attach_angle_offset = -0.287979, 1.560923, 1.544060");
    line("attach_position_offset = 0.096910, -0.013594, 0.107925");
    line("attach_bone_name = bip01_r_hand");
    line("auto_attach = false");
    line("bone_name = bip01_r_hand");
    line("position_offset = 0.0,0.0,0.0");
    line("angle_offset = 1.570790,1.570790,3.92699");
    for (const std::string& property : item.properties) line(property);
    line("slot = 4");
    line("animation_slot = 4");
    line("hud = wpn_vodka_hud");
    return text;
}

// A file's text: its bytes up to the first zero byte.
static std::string_view text_of(const std::string& bytes)
{
    return std::string_view(bytes).substr(0, bytes.find('\0'));
}

static std::string_view trim_blanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A header is a line whose first character after blanks is "[": every "[" is found with memchr and
// the line is looked at only then, as a line-by-line walk costs several times more on a large file.
// A header whose name starts with another letter is passed over at once, and the "]" is looked for
// byte by byte (find_first_of("\r\n") makes a search of its own for every byte): over the 40,000
// headers of a large items.ltx that was most of Cook's time.
// Calls visit(line start, name) for each header whose name starts with first_letter (any, when 0) in
// ASCII case, until visit returns true; gives that header's line start, else npos.
template <typename Visit>
static size_t find_header(std::string_view text, char first_letter, Visit visit)
{
    for (size_t bracket = text.find('['); bracket != std::string_view::npos; bracket = text.find('[', bracket + 1)) {
        size_t line_start = bracket;
        while (line_start > 0 && (text[line_start - 1] == ' ' || text[line_start - 1] == '\t')) --line_start;
        if (line_start > 0 && text[line_start - 1] != '\r' && text[line_start - 1] != '\n') continue;
        const size_t name_start = std::min(text.find_first_not_of(" \t", bracket + 1), text.size());
        if (first_letter && (name_start == text.size() || ascii_lower(text[name_start]) != ascii_lower(first_letter)))
            continue;
        size_t closing = bracket + 1;
        while (closing < text.size() && text[closing] != ']' && text[closing] != '\r' && text[closing] != '\n')
            ++closing;
        if (closing < text.size() && text[closing] == ']' &&
            visit(trim_blanks(text.substr(bracket + 1, closing - bracket - 1))))
            return line_start;
    }
    return std::string_view::npos;
}

size_t ltx_section_start(std::string_view text, const std::string& section_name)
{
    return find_header(text, section_name.empty() ? '\0' : section_name[0],
                       [&](std::string_view name) { return same_ignoring_ascii_case(name, section_name); });
}

std::vector<std::string> ltx_section_names(std::string_view text)
{
    std::vector<std::string> names;
    find_header(text, '\0', [&](std::string_view name) {
        names.emplace_back(name);
        return false;
    });
    return names;
}

bool ltx_text_has_section(std::string_view text, const std::string& section_name)
{
    return ltx_section_start(text, section_name) != std::string_view::npos;
}

bool item_defined_in(const std::string& items_ltx, const std::string& name)
{
    // The empty name occurs in every file of at least one byte, also when its text is empty. The text's
    // end is found once: items.ltx may be several MB.
    if (items_ltx.empty()) return false;
    const std::string_view text = text_of(items_ltx);
    return text.find(name) != std::string_view::npos || ltx_text_has_section(text, item_id_of(name));
}
