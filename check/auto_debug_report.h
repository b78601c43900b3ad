// The Auto Debug report: advice on form values that would make a broken or cut-off item. A pure
// function of the form's values; the viewer only shows the text it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The form as the report reads it. Texts are passed as the fields hold them, uncut: the report cuts
// each one itself where a reading takes less.
struct AutoDebugForm {
    std::string name;                         // 1006 "Food Name:"
    uint32_t grid_width = 0;                  // 1014, the unsigned integer reading (0 for no number)
    uint32_t grid_height = 0;                 // 1015, likewise
    uint32_t cost = 0;                        // 1008, likewise
    uint32_t icon_x = 0;                      // 1016, likewise
    uint32_t icon_y = 0;                      // 1017, likewise
    std::string weight_text;                  // 1007 "Food Weight:"
    std::string property_value_text;          // 1011, the value typed but not yet added
    std::string model_text;                   // 1009 "Food 3D Model:"
    std::string description_text;             // 1013 "Food Description:"
    std::vector<std::string> property_lines;  // 1002, first to last
};


struct AutoDebugReport {
    std::string text;                 // one CR LF-ended line per problem in a fixed order, then the summary
    std::vector<std::string> errors;  // the lines of the errors (the item would be broken), without line end
    int warnings = 0;
};

// The report and the summary line that counts errors and warnings. model_path_exists is whether
// anything exists at the game directory joined with auto_debug_model_path(form.model_text).
AutoDebugReport auto_debug_report(const AutoDebugForm& form, bool model_path_exists);
