// read_key_values and Steam's two files on any bytes.
//
// Whatever reads, written back in quoted form (backslash and quote escaped) reads as the same
// entries, and with one more "}" not at all; a Steam library path or install folder comes only from
// a text that reads whole, and an install folder is one plain folder name.
#include "fuzz_support.h"

#include "gamedata/key_values.h"
#include "gamedata/steam_library.h"

#include <string_view>

static std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') result += '\\';
        result += c;
    }
    return result + "\"";
}

static std::string written(const std::vector<KeyValue>& entries)
{
    std::string text;
    for (const KeyValue& entry : entries)
        text += quoted(entry.key) + (entry.is_block ? " {\n" + written(entry.block) + "}\n" : " " + quoted(entry.text) + "\n");
    return text;
}

static bool same(const std::vector<KeyValue>& a, const std::vector<KeyValue>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].is_block != b[i].is_block || a[i].text != b[i].text || !same(a[i].block, b[i].block))
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<KeyValue>> entries = read_key_values(text);
    const std::vector<std::string> libraries = steam_library_paths(text);
    const std::optional<std::string> folder = steam_install_folder(text);
    if (!entries) {
        FUZZ_CHECK(libraries.empty());
        FUZZ_CHECK(!folder);
        return 0;
    }
    if (folder) FUZZ_CHECK(!folder->empty() && folder->find_first_of("\\/:") == std::string::npos && *folder != "..");
    const std::string again = written(*entries);
    const std::optional<std::vector<KeyValue>> reread = read_key_values(again);
    FUZZ_CHECK(reread && same(*reread, *entries));
    FUZZ_CHECK(!read_key_values(again + "}"));
    return 0;
}
