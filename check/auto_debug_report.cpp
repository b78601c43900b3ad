#include "check/auto_debug_report.h"

#include "model/item_form_rules.h"
#include "gamedata/game_directory.h"
#include "model/food_item.h"
#include "model/model_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The report looks at no more of a text than this when it measures its length.
constexpr size_t LENGTH_LOOKED_AT = 523;
// Decimal and integer readings at or above these are flagged as too large for the game's types.
constexpr double DECIMAL_THRESHOLD = 10000.0;
constexpr uint32_t INTEGER_THRESHOLD = 2147483647;

// The keys every food item is expected to have (eat_alcohol and eat_max_power are optional).
static const char* const REQUIRED_KEYS[] = {
    "eat_health", "eat_satiety", "eat_power", "eat_radiation", "wounds_heal_perc", "eat_portions_num",
};

static bool is_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// atof's reading of text cut to limit characters: leading white space, an optional sign, digits with
// an optional decimal point and exponent, up to the first character that does not fit; 0.0 when
// there is no number. Only that decimal prefix reaches strtod, so "inf", "nan" and hexadecimal forms
// read as 0 on every C library alike.
static double decimal_reading(const std::string& text, size_t limit)
{
    const std::string cut = cut_to(text, limit);
    size_t i = 0;
    while (i < cut.size() && is_white_space(cut[i])) ++i;
    const size_t start = i;
    if (i < cut.size() && (cut[i] == '+' || cut[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < cut.size() && is_digit(cut[i]); ++i) ++digits;
    if (i < cut.size() && cut[i] == '.')
        for (++i; i < cut.size() && is_digit(cut[i]); ++i) ++digits;
    if (digits == 0) return 0.0;
    if (i < cut.size() && (cut[i] == 'e' || cut[i] == 'E')) {
        size_t j = i + 1;
        if (j < cut.size() && (cut[j] == '+' || cut[j] == '-')) ++j;
        if (j < cut.size() && is_digit(cut[j])) {
            while (j < cut.size() && is_digit(cut[j])) ++j;
            i = j;
        }
    }
    return std::strtod(cut.substr(start, i - start).c_str(), nullptr);
}

static size_t length_reading(const std::string& text)
{
    return std::min(text.size(), LENGTH_LOOKED_AT);
}

// True when some line, as far as a reader's 63-character line goes, contains key.
static bool key_present(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines)
        if (cut_to(line, PROPERTY_LINE_LIMIT).find(key) != std::string::npos) return true;
    return false;
}

AutoDebugReport auto_debug_report(const AutoDebugForm& form, bool model_path_exists)
{
    AutoDebugReport report;
    auto error = [&](bool fires, const std::string& line) {
        if (fires) {
            report.text += line + "\r\n";
            report.errors.push_back(line);
        }
    };
    auto warning = [&](bool fires, const char* message) {
        if (fires) {
            report.text += message;
            ++report.warnings;
        }
    };

    error(form.name.empty(), "error: item has no name set.");
    error(form.grid_height == 0, "error: 'invgrid height' is none-existant.");
    error(form.grid_width == 0, "error: 'invgrid width' is none-existant.");
    warning(!model_path_exists, "warning: model path unresolved.\r\n");
    warning(decimal_reading(form.weight_text, WEIGHT_LIMIT) >= DECIMAL_THRESHOLD,
            "warning: 'food weight' overloaded float.\r\n");
    warning(decimal_reading(form.property_value_text, PROPERTY_VALUE_LIMIT) >= DECIMAL_THRESHOLD,
            "warning: 'properties value' overloaded float.\r\n");
    warning(form.cost >= INTEGER_THRESHOLD, "warning: 'food cost' overloaded integer.\r\n");
    warning(form.grid_width >= INTEGER_THRESHOLD, "warning: 'inventory width' overloaded integer.\r\n");
    warning(form.grid_height >= INTEGER_THRESHOLD, "warning: 'inventory height' overloaded integer.\r\n");
    warning(form.icon_x >= INTEGER_THRESHOLD, "warning: 'icon x' overloaded integer.\r\n");
    warning(form.icon_y >= INTEGER_THRESHOLD, "warning: 'icon y' overloaded integer.\r\n");
    // A text fires when it would not fit its FoodItem field together with the terminator.
    warning(length_reading(form.name) > NAME_LIMIT, "warning: 'food name' overloaded character array.\r\n");
    warning(length_reading(form.model_text) > MODEL_LIMIT, "warning: 'model path' overloaded character array.\r\n");
    warning(length_reading(form.description_text) > DESCRIPTION_LIMIT,
            "warning: 'description' overloaded character array.\r\n");
    for (const char* key : REQUIRED_KEYS) {
        const std::string message = std::string("warning: missing '") + key + "' property.\r\n";
        warning(!key_present(form.property_lines, key), message.c_str());
    }

    char summary[128];
    std::snprintf(summary, sizeof summary,
                  "\r\n--------------------------------------\r\n Debug: %i Errors, %i Warnings\r\n",
                  static_cast<int>(report.errors.size()), report.warnings);
    report.text += summary;
    return report;
}
