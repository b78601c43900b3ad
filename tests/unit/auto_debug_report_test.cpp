/*
 * Tests auto_debug_report, which turns an AutoDebugForm into the editor's debug text: one CR-LF
 * line per error or warning, then a dashed rule and a count of both. initial_form gives a form
 * that passes every check, and cleared_form one with no name and no properties. Each test changes
 * fields and compares the whole text. The second argument tells whether the model was found: with
 * false the report adds 'model path unresolved'. auto_debug_model_path, which builds the path
 * looked up, is tested at the end.
 */
#include "check/auto_debug_report.h"
#include "model/model_paths.h"

#include <gtest/gtest.h>

// The text of a report with no findings: an empty line, the rule, and zero counts.
static const char* const CLEAN_SUMMARY = "\r\n--------------------------------------\r\n Debug: 0 Errors, 0 Warnings\r\n";

// The form as the editor opens it: the bread item with its six property lines.
static AutoDebugForm initial_form()
{
    AutoDebugForm form;
    form.name = "Bread";
    form.grid_width = 1;
    form.grid_height = 1;
    form.cost = 40;
    form.icon_x = 11;
    form.icon_y = 9;
    form.weight_text = "0.3";
    form.model_text = "weapons\\bred\\bred.ogf";
    form.description_text = "A loaf of rye bread, baked somewhere outside the Zone.";
    // The six keys the report looks for. Each one not found adds a warning, in this order.
    form.property_lines = {"eat_health = 0.05", "eat_satiety = 0.2",    "eat_power = 0",
                           "eat_radiation = 0", "wounds_heal_perc = 0", "eat_portions_num = -1"};
    return form;
}

// The form after "Clear All".
static AutoDebugForm cleared_form()
{
    AutoDebugForm form;
    form.grid_width = 1;
    form.grid_height = 1;
    // After Clear All the grid stays 1 by 1 and the weight reads 0.0, so only the name check and
    // the property checks fire.
    form.weight_text = "0.0";
    return form;
}

TEST(auto_debug_report_test, initial_form_gives_only_the_summary)
{
    EXPECT_EQ(auto_debug_report(initial_form(), true).text, CLEAN_SUMMARY);
}

TEST(auto_debug_report_test, cleared_form_reports_name_and_missing_properties)
{
    const char* const missing_properties =
        "warning: missing 'eat_health' property.\r\n"
        "warning: missing 'eat_satiety' property.\r\n"
        "warning: missing 'eat_power' property.\r\n"
        "warning: missing 'eat_radiation' property.\r\n"
        "warning: missing 'wounds_heal_perc' property.\r\n"
        "warning: missing 'eat_portions_num' property.\r\n";
    EXPECT_EQ(auto_debug_report(cleared_form(), true).text,
              std::string("error: item has no name set.\r\n") + missing_properties +
                  "\r\n--------------------------------------\r\n Debug: 1 Errors, 6 Warnings\r\n");
    EXPECT_EQ(auto_debug_report(cleared_form(), false).text,
              std::string("error: item has no name set.\r\n"
                          "warning: model path unresolved.\r\n") +
                  missing_properties +
                  "\r\n--------------------------------------\r\n Debug: 1 Errors, 7 Warnings\r\n");
}

TEST(auto_debug_report_test, every_check_fires_in_order)
{
    AutoDebugForm form = initial_form();
    // Every limit is broken at once, and the expected text fixes the order of checks: grid errors
    // with height before width, model, floats, integers, character arrays, then properties. A grid
    // of 0 gives the none-existant errors, not the overload warnings. eat_alcohol replaces all six
    // lines, so all six keys are missing: 1 + 2 + 3 + 3 + 6 = 15 warnings.
    form.name = std::string(600, 'n');  // longer than the 523 characters looked at
    form.grid_width = 0;
    form.grid_height = 0;
    // Cost 4294967295 and icon x 2147483648 are over the limit, and icon y 2147483647 is already
    // over it; the thresholds test puts the limit between 2147483646 and 2147483647.
    form.cost = 4294967295u;
    form.icon_x = 2147483648u;
    form.icon_y = 2147483647u;
    form.weight_text = "10000";
    form.property_value_text = "1e5";
    form.model_text = std::string(260, 'm');
    form.description_text = std::string(512, 'd');
    form.property_lines = {"eat_alcohol = 0.1"};
    EXPECT_EQ(auto_debug_report(form, false).text,
              "error: 'invgrid height' is none-existant.\r\n"
              "error: 'invgrid width' is none-existant.\r\n"
              "warning: model path unresolved.\r\n"
              "warning: 'food weight' overloaded float.\r\n"
              "warning: 'properties value' overloaded float.\r\n"
              "warning: 'food cost' overloaded integer.\r\n"
              "warning: 'icon x' overloaded integer.\r\n"
              "warning: 'icon y' overloaded integer.\r\n"
              "warning: 'food name' overloaded character array.\r\n"
              "warning: 'model path' overloaded character array.\r\n"
              "warning: 'description' overloaded character array.\r\n"
              "warning: missing 'eat_health' property.\r\n"
              "warning: missing 'eat_satiety' property.\r\n"
              "warning: missing 'eat_power' property.\r\n"
              "warning: missing 'eat_radiation' property.\r\n"
              "warning: missing 'wounds_heal_perc' property.\r\n"
              "warning: missing 'eat_portions_num' property.\r\n"
              "\r\n--------------------------------------\r\n Debug: 2 Errors, 15 Warnings\r\n");
}

// One field changed from the initial form at a time: each row either fires exactly its message or
// leaves the report clean.
TEST(auto_debug_report_test, thresholds_of_single_checks)
{
    const char* const ONE_WARNING = "\r\n--------------------------------------\r\n Debug: 0 Errors, 1 Warnings\r\n";
    struct {
        const char* name;
        void (*change)(AutoDebugForm&);
        const char* message;  // nullptr: nothing fires
    } cases[] = {
        {"weight 10000", [](AutoDebugForm& f) { f.weight_text = "10000"; }, "warning: 'food weight' overloaded float.\r\n"},
        {"weight just below", [](AutoDebugForm& f) { f.weight_text = "9999.99"; }, nullptr},
        {"weight with exponent", [](AutoDebugForm& f) { f.weight_text = "1e5"; }, "warning: 'food weight' overloaded float.\r\n"},
        {"weight with blanks and trailing text", [](AutoDebugForm& f) { f.weight_text = "  12345kg"; },
         "warning: 'food weight' overloaded float.\r\n"},
        {"weight of letters", [](AutoDebugForm& f) { f.weight_text = "abc"; }, nullptr},
        {"negative weight", [](AutoDebugForm& f) { f.weight_text = "-20000"; }, nullptr},
        {"weight number beyond 31 characters", [](AutoDebugForm& f) { f.weight_text = std::string(31, ' ') + "99999"; }, nullptr},
        {"weight inf is no decimal number", [](AutoDebugForm& f) { f.weight_text = "inf"; }, nullptr},
        {"comma decimal point stops the number", [](AutoDebugForm& f) { f.weight_text = "1,5e9"; }, nullptr},
        {"property value 10000", [](AutoDebugForm& f) { f.property_value_text = "10000.0"; },
         "warning: 'properties value' overloaded float.\r\n"},
        {"cost 2147483647", [](AutoDebugForm& f) { f.cost = 2147483647u; }, "warning: 'food cost' overloaded integer.\r\n"},
        {"cost 2147483646", [](AutoDebugForm& f) { f.cost = 2147483646u; }, nullptr},
        {"grid width 2147483647", [](AutoDebugForm& f) { f.grid_width = 2147483647u; },
         "warning: 'inventory width' overloaded integer.\r\n"},
        {"grid height 4294967295", [](AutoDebugForm& f) { f.grid_height = 4294967295u; },
         "warning: 'inventory height' overloaded integer.\r\n"},
        {"name of 255", [](AutoDebugForm& f) { f.name = std::string(255, 'n'); }, nullptr},
        {"name of 256", [](AutoDebugForm& f) { f.name = std::string(256, 'n'); },
         "warning: 'food name' overloaded character array.\r\n"},
        {"model of 259", [](AutoDebugForm& f) { f.model_text = std::string(259, 'm'); }, nullptr},
        {"model of 260", [](AutoDebugForm& f) { f.model_text = std::string(260, 'm'); },
         "warning: 'model path' overloaded character array.\r\n"},
        {"description of 511", [](AutoDebugForm& f) { f.description_text = std::string(511, 'd'); }, nullptr},
        {"description of 512", [](AutoDebugForm& f) { f.description_text = std::string(512, 'd'); },
         "warning: 'description' overloaded character array.\r\n"},
        {"eat_max_power is not eat_power", [](AutoDebugForm& f) { f.property_lines[2] = "eat_max_power = 0"; },
         "warning: missing 'eat_power' property.\r\n"},
        {"key inside a longer key counts", [](AutoDebugForm& f) { f.property_lines[2] = "xeat_power_y = 0"; }, nullptr},
        {"key in a value counts", [](AutoDebugForm& f) { f.property_lines[2] = "note = eat_power"; }, nullptr},
        {"key after the 63rd character is not seen",
         [](AutoDebugForm& f) { f.property_lines[2] = std::string(55, 'k') + " = 0 eat_power"; },
         "warning: missing 'eat_power' property.\r\n"},
        {"keys are case-sensitive", [](AutoDebugForm& f) { f.property_lines[2] = "EAT_POWER = 0"; },
         "warning: missing 'eat_power' property.\r\n"},
    };
    // Each row starts again from the clean initial form, so only the one changed field can fire.
    // Weight fires at 10000 but not at 9999.99. It is read past leading blanks and up to trailing
    // text, and ignored when it is letters, inf, negative or starts after 31 characters. 1,5e9
    // reads as 1. Strings fire at 256, 260 and 512 characters, and integers at 2147483647 and
    // above.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AutoDebugForm form = initial_form();
        row.change(form);
        // A key is found as a case-sensitive substring anywhere in a line's first 63 characters.
        // In the 55-k row, 55 + 5 = 60 characters come before eat_power, so its last letters fall
        // past the part searched.
        EXPECT_EQ(auto_debug_report(form, true).text,
                  row.message ? std::string(row.message) + ONE_WARNING : std::string(CLEAN_SUMMARY));
    }
}

// The meshes prefix is put in front of at most 259 characters of the model text, so the
// 262-character input loses its last three and an empty model gives the bare prefix.
TEST(auto_debug_report_test, model_path_is_the_meshes_folder_and_the_model_cut_to_259)
{
    EXPECT_EQ(auto_debug_model_path("weapons\\bred\\bred.ogf"), "\\gamedata\\meshes\\weapons\\bred\\bred.ogf");
    EXPECT_EQ(auto_debug_model_path(""), "\\gamedata\\meshes\\");
    EXPECT_EQ(auto_debug_model_path(std::string(259, 'm') + "xyz"), "\\gamedata\\meshes\\" + std::string(259, 'm'));
}
