// Writes the seed inputs of the archive target, made by the tests' archive writer: one archive per
// table coding, with folders, stored, compressed and empty files.
#include "tests/support/game_archive_writer.h"

#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::string text;
    for (int n = 0; n < 300; ++n) text += "[item_" + std::to_string(n) + "]:identity_immunities\r\ncost = " + std::to_string(n) + "\r\n";
    const std::vector<ArchiveMember> members = {
        stored_member("config\\", ""),
        compressed_member("config\\misc\\items.ltx", text),
        stored_member("config\\misc\\trade_dolg.ltx", "[trader]\r\nbuy_condition = dolg_generic_buy"),
        stored_member("config\\empty.ltx", ""),
    };
    const struct {
        const char* name;
        TableCoding coding;
    } seeds[] = {{"worldwide.db0", TableCoding::worldwide},
                 {"russian.db0", TableCoding::russian},
                 {"unenciphered.db0", TableCoding::unenciphered},
                 {"plain_table.db0", TableCoding::plain}};
    for (const auto& seed : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out << game_archive_bytes(members, seed.coding);
        if (!out) return 1;
    }
    return 0;
}
