/* The item package (.zpk)
 *
 * Export writes two files side by side under one base name: Pie.exe (the installer) and Pie.zpk (the
 * package). The installer looks for <current directory>\<its own base name>.zpk.
 *
 * Layout before scrambling; · stands for the separator byte 0xF2. No lengths are stored, nothing is
 * zero-terminated, the package's length is the file's size.
 *
 *   field  1..11   name · weight · cost · model · description · grid width · grid height ·
 *                  icon x · icon y · author · website ·
 *   field 12       user name, directly followed by "[Food Properties]" ·
 *   field 13..     one property line each · (none when the item has none)
 *   end marker     "[Food Properties]" ·
 *   model pair     "[Model Attachment]" · <model bytes> · "[Model Attachment]" ·
 *    (optional)    "[Model HUD Attachment]" · <HUD model bytes> · "[Model HUD Attachment]" ·
 *   icon sheet     "[IconSheet Attachment]" · <icon sheet bytes> · "[IconSheet Attachment]" ·
 *    (optional)
 *
 * Field k is the text between the (k-1)-th and the k-th separator. Readers see the text only up to the
 * first zero byte (attached files may hold zeros, so the text usually ends inside an attachment).
 * An attachment is found by the first occurrence of its marker in the whole package, zero bytes read
 * as blanks, and ends at the first separator followed by the same marker after it.
 *
 * Text fields (1 to 12 and the property lines) carry the byte 0xF2, the Cyrillic letter "т" in
 * Windows-1251, as the byte 0x1B: no text field may hold a control byte, so 0x1B is free, and readers
 * turn it back into 0xF2. A package whose text holds no 0xF2 is byte for byte what it always was, and
 * every package written before reads as before. Attachments are stored unchanged. Marker texts have no
 * escape: Export refuses a text field that holds one.
 *
 * Scrambling: every byte XOR (length modulo 256); the key is not stored. A package whose length is a
 * multiple of 256 lies on disk unscrambled.
 *
 * Worked example. Pie, weight 0.4, cost 40, model food\pie.ogf, description Tasty, grid 1 x 1, icon
 * column 11 row 9, author me, website none, user bob, one property line, no attachments: 104 bytes
 *
 *   Pie·0.4·40·food\pie.ogf·Tasty·1·1·11·9·me·none·bob[Food Properties]·eat_health = 0.05·[Food Properties]·
 *
 * Key 104 = 0x68, so the file begins 38 01 0D 9A 58 46 5C 9A.
 */
#include "package/package_format.h"

#include "platform/ascii.h"

#include "platform/byte_search.h"
#include "platform/os.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

// The description shows these fields cut to the installer's buffers.
constexpr size_t DESCRIPTION_TEXT_LIMIT = 511;
constexpr size_t AUTHOR_LIMIT = 255;
constexpr size_t WEBSITE_LIMIT = 255;

std::string file_base_name(const std::string& path)
{
    size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    return name.substr(0, name.find('.'));
}

std::string package_for_installer(const std::string& folder, const std::string& base_name)
{
    const std::string as_named = native_path(folder + "\\" + base_name + ".zpk");
    if (path_exists(as_named)) return as_named;
    // A browser that saved the installer a second time named it "Pie (1).exe".
    const size_t open = base_name.rfind(" (");
    if (open != std::string::npos && open + 3 < base_name.size() && base_name.back() == ')' &&
        base_name.find_first_not_of("0123456789", open + 2) == base_name.size() - 1) {
        const std::string unnumbered = native_path(folder + "\\" + base_name.substr(0, open) + ".zpk");
        if (path_exists(unnumbered)) return unnumbered;
    }
    std::vector<std::string> packages;
    for (const std::string& name : files_in_directory(native_path(folder)))
        if (name.size() > 4 && ascii_lowered(name.substr(name.size() - 4)) == ".zpk") packages.push_back(name);
    return packages.size() == 1 ? native_path(folder + "\\" + packages.front()) : as_named;
}

std::string installer_package_path()
{
    return package_for_installer(current_directory(), file_base_name(program_path()));
}

static void append_attachment(std::string& package, const char* marker, const std::string& bytes)
{
    package += marker;
    package += PACKAGE_SEPARATOR;
    package += bytes;
    package += PACKAGE_SEPARATOR;
    package += marker;
    package += PACKAGE_SEPARATOR;
}

// A text field as the package carries it.
static void append_text_field(std::string& package, std::string_view text)
{
    for (char c : text) package += c == PACKAGE_SEPARATOR ? SEPARATOR_STAND_IN : c;
}


std::string build_package(const FoodItem& item, const std::string& author, const std::string& website,
                          const std::string& user, const PackageAttachments& attachments)
{
    std::string package;
    for (const std::string* field : {&item.name, &item.weight, &item.cost, &item.model, &item.description,
                                     &item.grid_width, &item.grid_height, &item.icon_x, &item.icon_y, &author,
                                     &website}) {
        append_text_field(package, *field);
        package += PACKAGE_SEPARATOR;
    }
    append_text_field(package, user);
    package += PROPERTIES_MARKER;
    package += PACKAGE_SEPARATOR;
    for (const std::string& line : item.properties) {
        append_text_field(package, line);
        package += PACKAGE_SEPARATOR;
    }
    package += PROPERTIES_MARKER;
    package += PACKAGE_SEPARATOR;
    if (attachments.model != nullptr && attachments.hud_model != nullptr) {
        append_attachment(package, MODEL_ATTACHMENT_MARKER, *attachments.model);
        append_attachment(package, HUD_MODEL_ATTACHMENT_MARKER, *attachments.hud_model);
    }
    if (attachments.icon_sheet != nullptr) append_attachment(package, ICON_SHEET_ATTACHMENT_MARKER, *attachments.icon_sheet);
    return package;
}



// to[i] = from[i] XOR key, eight bytes at a time.
static void unscramble_into(std::string_view from, char key, char* to)
{
    uint64_t mask;
    std::memset(&mask, key, sizeof mask);
    size_t at = 0;
    for (; at + sizeof mask <= from.size(); at += sizeof mask) {
        uint64_t word;
        std::memcpy(&word, from.data() + at, sizeof word);
        word ^= mask;
        std::memcpy(to + at, &word, sizeof word);
    }
    for (; at < from.size(); ++at) to[at] = static_cast<char>(from[at] ^ key);
}

void scramble_package(std::string& bytes)
{
    unscramble_into(bytes, static_cast<char>(bytes.size() % 256), bytes.data());
}

std::string PackageBytes::text(size_t limit) const
{
    std::string text(bytes.substr(0, limit));
    unscramble_into(text, key, text.data());
    return text;
}

PackageBytes stored_package(std::string_view file_bytes)
{
    return {file_bytes, static_cast<char>(file_bytes.size() % 256)};
}

bool unscramble_in_pieces(PackageBytes bytes, const ByteSink& write)
{
    if (bytes.key == 0) return write(bytes.bytes);
    // One buffer for every piece: fresh memory for each would cost a page fault per page.
    std::string piece(std::min(bytes.size(), UNSCRAMBLE_CHUNK), '\0');
    for (size_t at = 0; at < bytes.size(); at += piece.size()) {
        const std::string_view from = bytes.bytes.substr(at, piece.size());
        unscramble_into(from, bytes.key, piece.data());
        if (!write(std::string_view(piece.data(), from.size()))) return false;
    }
    return true;
}

bool load_package(const std::string& path, std::string& package)
{
    std::string bytes;
    if (!read_file(path, bytes) || bytes.empty()) return false;
    scramble_package(bytes);
    package.swap(bytes);
    return true;
}

bool map_package(const std::string& path, MappedFile& file)
{
    MappedFile mapped;
    FileError error;
    if (!map_file(path, mapped, error) || mapped.bytes().empty()) return false;
    file = std::move(mapped);
    return true;
}

// What the field readers see of a package: its bytes up to the first zero byte.
static PackageBytes package_text(PackageBytes package)
{
    return package.substr(0, find_byte(package.bytes, package.key));
}

// Takes the field that starts at position and moves position past its separator; false (nothing
// taken) when no separator follows, that is when the field is missing.
static bool next_field(PackageBytes text, size_t& position, PackageBytes& field)
{
    size_t end = text.bytes.find(static_cast<char>(PACKAGE_SEPARATOR ^ text.key), position);
    if (end == std::string_view::npos) return false;
    field = text.substr(position, end - position);
    position = end + 1;
    return true;
}

// A text field as the package carried it, cut to limit.
static std::string text_field(PackageBytes field, size_t limit = std::string_view::npos)
{
    std::string text = field.text(limit);
    for (char& c : text)
        if (c == SEPARATOR_STAND_IN) c = PACKAGE_SEPARATOR;
    return text;
}

std::string package_field(PackageBytes package, size_t k)
{
    PackageBytes text = package_text(package);
    size_t position = 0;
    PackageBytes field;
    for (size_t i = 0; i < k; ++i)
        if (!next_field(text, position, field)) return std::string();
    return text_field(field);
}

bool package_is_cut_short(PackageBytes package)
{
    PackageBytes text = package_text(package);
    size_t position = 0;
    PackageBytes field;
    for (size_t k = 1; k <= USER_NAME_FIELD; ++k)
        if (!next_field(text, position, field)) return true;
    return false;
}

FoodItem package_item(PackageBytes package)
{
    PackageBytes text = package_text(package);
    size_t position = 0;
    PackageBytes fields[FIRST_PROPERTY_FIELD - 1];  // fields[k - 1] is field k
    for (PackageBytes& field : fields) next_field(text, position, field);

    FoodItem item;
    item.name = text_field(fields[0], NAME_LIMIT);
    item.weight = text_field(fields[1], WEIGHT_LIMIT);
    item.cost = text_field(fields[2], NUMBER_LIMIT);
    item.model = text_field(fields[3], MODEL_LIMIT);
    item.description = text_field(fields[4], DESCRIPTION_LIMIT);
    item.grid_width = text_field(fields[5], NUMBER_LIMIT);
    item.grid_height = text_field(fields[6], NUMBER_LIMIT);
    item.icon_x = text_field(fields[7], NUMBER_LIMIT);
    item.icon_y = text_field(fields[8], NUMBER_LIMIT);

    // Every reader takes a property line into a 64-character buffer and the installer holds all of
    // them in 255 characters, line feeds included: a longer line is cut, and gathering stops at the
    // first line that no longer fits whole.
    const std::string_view end_marker = PROPERTIES_MARKER;
    size_t used = 0;
    PackageBytes field;
    while (next_field(text, position, field) &&
           !(field.size() == end_marker.size() && field.text() == end_marker)) {
        const std::string line = text_field(field, PROPERTY_LINE_LIMIT);
        if (used + line.size() + 1 > PROPERTY_TEXT_LIMIT) break;
        item.properties.push_back(line);
        used += line.size() + 1;
    }
    return item;
}

static const char* marker_of(AttachmentKind kind)
{
    switch (kind) {
    case AttachmentKind::model: return MODEL_ATTACHMENT_MARKER;
    case AttachmentKind::hud_model: return HUD_MODEL_ATTACHMENT_MARKER;
    case AttachmentKind::icon_sheet: return ICON_SHEET_ATTACHMENT_MARKER;
    }
    return MODEL_ATTACHMENT_MARKER;
}

// Whether pattern stands at position at of bytes, zero bytes read as blanks.
static bool matches_reading_zeros_as_blanks(PackageBytes bytes, size_t at, std::string_view pattern)
{
    if (bytes.size() - at < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (bytes[at + i] != pattern[i] && !(bytes[at + i] == '\0' && pattern[i] == ' ')) return false;
    return true;
}

FoundAttachments find_attachments(PackageBytes package)
{
    constexpr AttachmentKind KINDS[] = {AttachmentKind::model, AttachmentKind::hud_model, AttachmentKind::icon_sheet};
    FoundAttachments found;
    size_t opening[3] = {std::string_view::npos, std::string_view::npos, std::string_view::npos};
    bool settled[3] = {false, false, false};
    size_t unsettled = 3;
    const std::string_view markers[3] = {marker_of(KINDS[0]), marker_of(KINDS[1]), marker_of(KINDS[2])};
    // Every marker begins with "[": each "[" of the package is looked at once, for all three kinds.
    const char bracket = static_cast<char>('[' ^ package.key);
    for_each_byte(package.bytes, bracket, [&](size_t at) {
        for (size_t k = 0; k < 3; ++k) {
            const std::string_view marker = markers[k];
            if (settled[k] || !matches_reading_zeros_as_blanks(package, at, marker)) continue;
            if (opening[k] == std::string_view::npos) {
                opening[k] = at;
                continue;
            }
            // The closing is the first separator and marker that starts past the opening marker.
            const size_t closing = at - 1;
            if (package[closing] != PACKAGE_SEPARATOR || closing < opening[k] + marker.size()) continue;
            const size_t start = opening[k] + marker.size() + 1;  // past the separator after the opening marker
            if (closing >= start) found[static_cast<size_t>(KINDS[k])] = package.substr(start, closing - start);
            settled[k] = true;
            --unsettled;
        }
        return unsettled > 0;
    });
    return found;
}

std::optional<std::string> extract_attachment(PackageBytes package, AttachmentKind kind)
{
    std::optional<PackageBytes> bytes = find_attachments(package)[static_cast<size_t>(kind)];
    return bytes ? std::optional<std::string>(bytes->text()) : std::nullopt;
}

std::string package_description(PackageBytes package)
{
    std::string text = "This will add the " + cut_to(package_field(package, NAME_FIELD), NAME_LIMIT) +
                       " item to your S.T.A.L.K.E.R game, it will be avalible to purchase for " +
                       cut_to(package_field(package, COST_FIELD), NUMBER_LIMIT) +
                       "ru from all zone traders.\n\nAuthor: " + cut_to(package_field(package, AUTHOR_FIELD), AUTHOR_LIMIT) +
                       "\nWebsite: " + cut_to(package_field(package, WEBSITE_FIELD), WEBSITE_LIMIT);
    return cut_to(text, DESCRIPTION_TEXT_LIMIT);
}
