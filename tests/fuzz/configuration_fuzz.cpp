// The checker's loader on any configuration a mod can ship. The input is up to four files separated
// by a byte 0x01: gamedata\config\system.ltx, gamedata\config\misc\a.ltx, gamedata\config\localization.ltx
// and gamedata\config\text\eng\st.xml, read from memory through the checker's own file interface.
//
// Whatever the bytes, the loader ends (includes that lead back are not followed), knows each section
// name once and each key once per section, and every finding points at a line that its file has.
#include "gamedata/finding.h"
#include "gamedata/ltx_configuration.h"
#include "check/string_tables.h"
#include "fuzz_support.h"
#include "model/text_lines.h"
#include "platform/ascii.h"

#include <map>
#include <set>
#include <string>

static size_t line_count(const std::string& bytes)
{
    size_t lines = 0;
    for_each_line(bytes, [&](size_t number, std::string_view) { lines = number; });
    return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const PATHS[] = {"\\gamedata\\config\\system.ltx", "\\gamedata\\config\\misc\\a.ltx",
                                        "\\gamedata\\config\\localization.ltx", "\\gamedata\\config\\text\\eng\\st.xml"};
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> tree;  // lower-case path -> bytes
    size_t start = 0;
    for (const char* path : PATHS) {
        if (start > input.size()) break;
        const size_t end = std::min(input.find('\x01', start), input.size());
        tree[ascii_lowered(path)] = input.substr(start, end - start);
        start = end + 1;
    }
    GameFileReader files;
    files.read = [&](const std::string& path, std::string& bytes) {
        auto found = tree.find(ascii_lowered(path));
        if (found == tree.end()) return false;
        bytes = found->second;
        return true;
    };
    files.exists = [&](const std::string& path) { return tree.count(ascii_lowered(path)) != 0; };

    LtxConfiguration configuration;
    FindingList findings;
    FUZZ_CHECK(load_ltx_configuration(files, PATHS[0], configuration, findings));
    load_string_tables(files, configuration, findings);

    FUZZ_CHECK(configuration.index.size() == configuration.sections.size());
    for (const LtxSection& section : configuration.sections) {
        FUZZ_CHECK(section.name == ascii_lowered(section.name));
        FUZZ_CHECK(configuration.section(section.name) == &section);
        std::set<std::string_view> names;
        for (const LtxKey& key : section.keys) FUZZ_CHECK(names.insert(key.name).second);
    }
    for (const Finding& finding : findings.all()) {
        auto file = tree.find(ascii_lowered("\\" + finding.file));
        FUZZ_CHECK(file != tree.end());
        FUZZ_CHECK(finding.line >= 1 && finding.line <= line_count(file->second));
    }
    return 0;
}
