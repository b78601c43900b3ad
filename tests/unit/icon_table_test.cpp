/*
 * Pins ICON_TABLE to a reference text, byte for byte: bracketed section headers, "name = x, y"
 * lines, CR LF line ends and two empty lines between sections.
 */
#include "editor/logic/icon_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(icon_table_test, is_the_reference_table_byte_for_byte)
{
    const std::string expected =
        "[Items; 1, 1]\r\n"
        "bread = 11, 9\r\n"
        "kolbasa = 19, 12\r\n"
        "conserva = 9, 13\r\n"
        "harmonica = 11, 2\r\n"
        "antirad = 18, 12\r\n"
        "energy_drink = 11, 0\r\n"
        "bandage = 3, 18\r\n"
        "detector_simple = 9, 14\r\n"
        "detector_advances = 15, 7\r\n"
        "detector_elite = 5, 14\r\n"
        "\r\n"
        "\r\n"
        "[Items; 2, 1]\r\n"
        "medkit = 6, 14\r\n"
        "medkit_army = 16, 20\r\n"
        "medkit_scientic = 14, 20\r\n"
        "binocular = 16, 12\r\n"
        "device_pda = 6, 13\r\n"
        "device_torch = 16, 12\r\n"
        "\r\n"
        "\r\n"
        "[Items; 1, 2]\r\n"
        "vodka = 5, 2\r\n"
        "\r\n"
        "\r\n"
        "[Items; 4, 2]\r\n"
        "guitar = 10, 19\r\n";
    EXPECT_EQ(ICON_TABLE, expected);
    // A separate length check states the table's byte count outright as a plain number, next to
    // the text comparison.
    EXPECT_EQ(std::string(ICON_TABLE).size(), 433u);
}
