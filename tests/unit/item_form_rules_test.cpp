/*
 * Checks make_property_line, which joins key and value as "key = value", reports an empty key
 * before an empty value, and leaves the line empty when it refuses.
 */
#include "model/item_form_rules.h"

#include <gtest/gtest.h>

TEST(item_form_rules_test, property_line_checks)
{
    // key_60 less its last character gives 59 + 3 + 1 = 63 characters, which passes; the full 60
    // gives 64, one too many.
    const std::string key_60(60, 'k');
    struct {
        const char* name;
        std::string key, value;
        PropertyLineCheck check;
        std::string line;  // the line built when accepted
    } cases[] = {
        {"plain pair", "eat_alcohol", "0.1", PROPERTY_LINE_OK, "eat_alcohol = 0.1"},
        {"blanks are text", " ", " ", PROPERTY_LINE_OK, "  =  "},
        {"empty key is reported before empty value", "", "", PROPERTY_KEY_EMPTY, ""},
        {"empty value", "eat_power", "", PROPERTY_VALUE_EMPTY, ""},
        {"exactly 63 characters", key_60.substr(0, 59), "1", PROPERTY_LINE_OK, key_60.substr(0, 59) + " = 1"},
        {"64 characters", key_60, "1", PROPERTY_LINE_TOO_LONG, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string line;
        EXPECT_EQ(make_property_line(row.key, row.value, line), row.check);
        EXPECT_EQ(line, row.line);
    }
}
