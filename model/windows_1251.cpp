/*
 * Decodes UTF-8 one character at a time with next_character, which refuses overlong forms,
 * surrogates and values past U+10FFFF. is_utf8_text uses it to tell editor-written UTF-8 from
 * ASCII or other bytes. utf8_to_windows_1251 maps each decoded character to its byte through the
 * upper-half table and counts lines so that a character without a byte can be reported.
 */
#include "model/windows_1251.h"

#include <cstdint>

namespace {

// The characters of windows-1251's bytes 0x80 to 0xFF; 0 where the code page has none (0x98).
const char32_t UPPER_HALF[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0 to 0xFF: А to я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

const std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The character at text[at] and how many bytes it takes; 0 bytes when they are no valid UTF-8.
std::pair<char32_t, size_t> next_character(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // Lead bytes 0xC2 to 0xDF start two bytes, 0xE0 to 0xEF three and 0xF0 to 0xF4 four; a
    // continuation byte, 0xC0 or 0xC1 as the lead gives 0.
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return {0, 0};
    // The lead keeps its low 7 − length bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t character = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // A value that fewer bytes could hold is refused, so E0 80 80, which decodes to 0, is no
    // character.
    if (character < smallest[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return {0, 0};
    return {character, length};
}

}  // namespace

bool is_utf8_text(std::string_view text)
{
    // A byte order mark alone decides, whatever follows it.
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) return true;
    bool above_127 = false;
    for (size_t at = 0; at < text.size();) {
        const auto [character, length] = next_character(text, at);
        if (length == 0) return false;
        above_127 = above_127 || character > 127;
        at += length;
    }
    // An empty text or a pure ASCII text gives false.
    return above_127;
}

std::optional<std::string> utf8_to_windows_1251(std::string_view text, size_t& bad_line)
{
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    std::string converted;
    size_t line = 1;
    for (size_t at = 0; at < text.size();) {
        const auto [character, length] = next_character(text, at);
        // 0x100 fits in no byte, so it marks a character that has not been mapped yet.
        size_t byte = 0x100;  // none yet
        if (length != 0 && character < 0x80) byte = character;
        // U+0000 is taken by the ASCII case above, so the table's 0 slot never matches.
        for (size_t i = 0; length != 0 && byte == 0x100 && i < 128; ++i)
            if (UPPER_HALF[i] == character) byte = 0x80 + i;
        // Invalid UTF-8 ends the conversion here, as an unmapped character does.
        if (byte == 0x100) {
            bad_line = line;
            return std::nullopt;
        }
        if (character == '\n') ++line;
        converted += static_cast<char>(byte);
        at += length;
    }
    return converted;
}
