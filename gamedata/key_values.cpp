#include "gamedata/key_values.h"

#include "platform/ascii.h"

#include <cctype>

namespace {

constexpr int MAX_DEPTH = 32;

struct Reader {
    std::string_view text;
    size_t at = 0;

    // Skips blanks, line ends and comments; false at the end of the text.
    bool skip_space()
    {
        while (at < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (std::isspace(c)) {
                ++at;
            } else if (text.compare(at, 2, "//") == 0) {
                const size_t end = text.find('\n', at);
                at = end == std::string_view::npos ? text.size() : end;
            } else {
                return true;
            }
        }
        return false;
    }

    // A quoted or bare word at the current place; nothing at a brace or when a quote is not closed.
    std::optional<std::string> word()
    {
        if (text[at] == '{' || text[at] == '}') return std::nullopt;
        std::string result;
        if (text[at] != '"') {
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '"' &&
                   text[at] != '{' && text[at] != '}')
                result += text[at++];
            return result;
        }
        for (++at; at < text.size(); ++at) {
            char c = text[at];
            if (c == '"') {
                ++at;
                return result;
            }
            if (c == '\\' && at + 1 < text.size()) {
                c = text[++at];
                if (c == 'n') c = '\n';
                else if (c == 't') c = '\t';
                else if (c != '\\' && c != '"') result += '\\';
            }
            result += c;
        }
        return std::nullopt;
    }

    // Skips a condition "[...]" that may follow an entry; false when it is not closed.
    bool skip_condition()
    {
        if (!skip_space() || text[at] != '[') return true;
        const size_t end = text.find(']', at);
        if (end == std::string_view::npos) return false;
        at = end + 1;
        return true;
    }

    // Entries up to the end of the text (depth 0) or the "}" that closes their block.
    bool entries(std::vector<KeyValue>& out, int depth)
    {
        while (skip_space()) {
            if (text[at] == '}') {
                if (depth == 0) return false;
                ++at;
                return true;
            }
            KeyValue entry;
            std::optional<std::string> key = word();
            if (!key || !skip_space()) return false;
            entry.key = std::move(*key);
            if (text[at] == '{') {
                if (depth == MAX_DEPTH) return false;
                ++at;
                entry.is_block = true;
                if (!entries(entry.block, depth + 1)) return false;
            } else {
                std::optional<std::string> value = word();
                if (!value) return false;
                entry.text = std::move(*value);
            }
            if (!skip_condition()) return false;
            out.push_back(std::move(entry));
        }
        return depth == 0;
    }
};

}  // namespace

std::optional<std::vector<KeyValue>> read_key_values(std::string_view text)
{
    Reader reader{text};
    std::vector<KeyValue> entries;
    if (!reader.entries(entries, 0)) return std::nullopt;
    return entries;
}

const KeyValue* find_key(const std::vector<KeyValue>& entries, std::string_view key)
{
    for (const KeyValue& entry : entries)
        if (same_ignoring_ascii_case(entry.key, key)) return &entry;
    return nullptr;
}
